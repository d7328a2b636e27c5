/*
 * Editor script manager: lists the .pl files of the install folder's "Editor Scripts" folder,
 * shows one in EditCode with its menu text and hot key from ctx_.edScripts, and saves, deletes or
 * runs it. shownFile_ names the script loaded, and ShowShownRow sets the list's current row back
 * to it after each list change or refused choice. Running builds lastRun_ with
 * BuildEdScriptRunFile, and RunScript feeds the active editor's selection to perl, then replaces
 * the selection, shows a report, or lists errors whose double click selects the script line.
 * AskSaveChanges comes before every step that would replace an edited script, and each hide
 * rebuilds the script menu.
 */
#include "ide/ui/tools/scripting_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "base/with_lf_line_ends.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "highlighter/ui/sm_hot_key.h"
#include "ide/tools/ed_script_menu.h"
#include "ide/tools/regex_tester.h"
#include "ide/ui/tools/help_key.h"
#include "ide/ui/tools/tool_files.h"
#include "ide/ui/tools/tool_script_run.h"
#include "platform/atomic_file.h"
#include "platform/exceptions.h"
#include "platform/folder_trust.h"
#include "platform/paths.h"
#include "platform/ui/text_codec.h"
#include "platform/ui/qt_keys.h"

namespace {

// The character index where line INDEX (0-based) of TEXT (bare CR line ends) starts, and its
// length.
std::pair<int, int> LineBounds(const std::string& text, int index) {
  // Skips INDEX line ends; when the text has fewer lines it stops at the last line's start. For
  // "ab\rcd\re", index 1 gives {3, 2}, and index 5 gives {6, 1}.
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    size_t cr = text.find('\r', start);
    if (cr == std::string::npos) break;
    start = cr + 1;
  }
  size_t end = text.find('\r', start);
  if (end == std::string::npos) end = text.size();
  return {static_cast<int>(start), static_cast<int>(end - start)};
}

// Counts CRs: "ab\rcd" gives 1, and "ab\rcd\r" also gives 1, since its final CR is not followed by
// a line; empty text gives 0.
int LastLineIndex(const std::string& text) {
  int n = 0;
  for (char c : text)
    if (c == '\r') ++n;
  if (!text.empty() && text.back() == '\r') --n;  // the line after a final line end is empty
  return n;
}

}  // namespace

TFormScripting::TFormScripting(TToolsContext context, QWidget* parent) : QDialog(parent), ctx_(context) {
  setWindowTitle("Editor Script Manager");
  // Modal: ScriptManagerClick runs it with exec.
  setModal(true);
  ScriptFiles = new QListWidget(this);
  EditName = new QLineEdit(this);
  // The script name takes at most 30 characters and the menu text at most 20.
  EditName->setMaxLength(30);
  CheckBoxAddMenu = new QCheckBox("&Add to Menu", this);
  EditMenu = new QLineEdit(this);
  EditMenu->setMaxLength(20);
  ScriptHotKey = new TSM_HotKey(this);
  EditCode = new TVizodiViduWidget(this);
  EditCode->setMinimumSize(460, 220);
  ButtonRun = new QPushButton("&Run", this);
  ButtonNew = new QPushButton("&New", this);
  ButtonSave = new QPushButton("&Save", this);
  ButtonDelete = new QPushButton("&Delete", this);
  ButtonCancel = new QPushButton("&Close", this);
  ButtonHelp = new QPushButton("&Help", this);
  RunLabel = new QLabel("Running Perl. Please wait...", this);
  RunLabel->hide();
  PanelErrors = new QWidget(this);
  ListBoxErrors = new QListWidget(PanelErrors);
  auto* errorsLayout = new QVBoxLayout(PanelErrors);
  errorsLayout->setContentsMargins(0, 0, 0, 0);
  errorsLayout->addWidget(ListBoxErrors);
  ListBoxErrors->setMaximumHeight(110);
  PanelErrors->hide();

  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel("Scripts", this));
  left->addWidget(ScriptFiles);
  auto* fields = new QGridLayout;
  // Adds a caption in column 0 whose mnemonic moves the focus to the field in column 1.
  auto addField = [&](int row, const char* caption, QWidget* w) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(w);
    fields->addWidget(label, row, 0);
    fields->addWidget(w, row, 1);
  };
  addField(0, "Script Name", EditName);
  fields->addWidget(CheckBoxAddMenu, 1, 1);
  addField(2, "Menu Item", EditMenu);
  addField(3, "Hot Key", ScriptHotKey);
  left->addLayout(fields);

  auto* code = new QVBoxLayout;
  // The two labels frame EditCode, so the code typed there reads as the body of the loop shown
  // above it.
  code->addWidget(new QLabel("while (<INPUT>)   {        #Loop through each line", this));
  code->addWidget(EditCode, 1);
  code->addWidget(new QLabel("}", this));
  code->addWidget(RunLabel);
  code->addWidget(PanelErrors);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {ButtonRun, ButtonNew, ButtonSave, ButtonDelete, ButtonCancel, ButtonHelp}) {
    // With autoDefault off no button becomes the default, so Enter in the fields or the code
    // presses none of them.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  auto* top = new QHBoxLayout;
  top->addLayout(left);
  top->addLayout(code, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);

  ctx_.host.AttachPerlHighlighter(*EditCode);
  connect(ButtonRun, &QPushButton::clicked, this, &TFormScripting::ButtonRunClick);
  connect(ButtonNew, &QPushButton::clicked, this, &TFormScripting::ButtonNewClick);
  // Wrapped in a lambda, so the click ignores ButtonSaveClick's result; AskSaveChanges is the
  // caller that uses it.
  connect(ButtonSave, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });
  connect(ButtonDelete, &QPushButton::clicked, this, &TFormScripting::ButtonDeleteClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto help = [this] { ctx_.help.ShowContext(kScriptingHelpContext); };
  connect(ButtonHelp, &QPushButton::clicked, this, help);
  new THelpKey(this, ctx_.help, kScriptingHelpContext);
  // A click or a key that moves the list's current row shows that script, once the list has
  // taken the event; the window's own changes of the row show nothing.
  ScriptFiles->installEventFilter(this);
  ScriptFiles->viewport()->installEventFilter(this);
  connect(ListBoxErrors, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { ListBoxErrorsDblClick(ListBoxErrors->row(item)); });
  connect(CheckBoxAddMenu, &QCheckBox::clicked, this, [this](bool on) {
    if (on && EditMenu->text().isEmpty())
      EditMenu->setText("&" + DecodePath(ChangeFileExt(EncodePath(EditName->text()), "")));
  });
  // textEdited fires only on the user's typing, so setText elsewhere never ticks the box.
  connect(EditMenu, &QLineEdit::textEdited, this, [this] { CheckBoxAddMenu->setChecked(true); });
  // Only keys with Ctrl or Alt: a plain or Shift-only key would take away typing.
  connect(ScriptHotKey, &TSM_HotKey::ShortCutChanged, this, [this] {
    // A shortcut with neither Ctrl nor Alt is set back to 0, that is, no hot key.
    if (ScriptHotKey->ShortCut() && !(ScriptHotKey->ShortCut() & (scCtrl | scAlt))) ScriptHotKey->SetShortCut(0);
  });
  // shownFile_ is still empty here, so the filled list has no current row.
  RefreshFileList();
}

TFormScripting::~TFormScripting() = default;

std::string TFormScripting::ScriptsFolder() const { return ctx_.owner.installFolder + "Editor Scripts/"; }

bool TFormScripting::EditCodeModified() const { return EditCode->Control().GetModified(); }

void TFormScripting::ScriptManagerClick() {
  // exec returns once the window closes; the focus then goes back to the editor only on a script
  // page.
  exec();
  if (ctx_.pages.ScriptPageActive())
    if (TVizodiViduWidget* editor = ctx_.pages.ActiveEditor()) editor->setFocus();
}

void TFormScripting::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  PanelErrors->hide();
  RunLabel->hide();
  // An empty code editor gets the new-script template, marked as unmodified.
  if (EditCode->Control().GetNumChars() == 0) {
    EditCode->Control().LoadText(kNewEdScriptText);
    EditCode->Control().SetModified(false);
  }
  // An edit made before the window closed stays counted as unsaved: it is asked about before
  // anything replaces it.
  // The window starts at its first control, the script list, as every window does: in the
  // script the keys would type into it. The list shows the script shown, whatever row the
  // start put it on.
  ShowShownRow();
  EditCode->viewport()->update();
}

void TFormScripting::reject() {
  // Close and Escape both come here; Cancel in the save question keeps the window open.
  if (!AskSaveChanges()) return;
  QDialog::reject();
}

bool TFormScripting::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
      // One follow-up per burst: a press and its release that arrive before the timer runs share
      // one call.
      if (!followPending_ && (watched == ScriptFiles || watched == ScriptFiles->viewport())) {
        followPending_ = true;
        // A zero timeout runs after the list has handled the event, so currentItem is already the
        // row the user chose.
        QTimer::singleShot(0, this, [this] {
          followPending_ = false;
          // The window may have closed before the timer ran; then nothing is loaded.
          if (isVisible()) ScriptFilesClick();
        });
      }
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormScripting::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // The menu is rebuilt on every hide, whatever happened in the window.
  BuildScriptMenu();
}

void TFormScripting::RefreshFileList() {
  ScriptFiles->clear();
  QDir dir(DecodePath(ScriptsFolder()));
  // Only the folder's *.pl files, sorted by name; the row of the shown script is then restored.
  for (const QString& name : dir.entryList({"*.pl"}, QDir::Files, QDir::Name)) ScriptFiles->addItem(name);
  ShowShownRow();
}

void TFormScripting::ShowShownRow() {
  const QList<QListWidgetItem*> items =
      shownFile_.empty() ? QList<QListWidgetItem*>() : ScriptFiles->findItems(DecodePath(shownFile_), Qt::MatchExactly);
  if (items.isEmpty()) {
    ScriptFiles->setCurrentRow(-1);
    ScriptFiles->clearSelection();
    return;
  }
  ScriptFiles->setCurrentItem(items.front());
  ScriptFiles->scrollToItem(items.front());
}

std::string TFormScripting::HotKeyText() const {
  // A shortcut of 0 means no hot key and gives an empty string.
  return ScriptHotKey->ShortCut() ? ShortCutToText(ScriptHotKey->ShortCut()) : std::string();
}

void TFormScripting::SetHotKeyText(const std::string& text) { ScriptHotKey->SetShortCut(TextToShortCut(text)); }

bool TFormScripting::AskSaveChanges() {
  // An unmodified script returns true without asking.
  if (!EditCode->Control().GetModified()) return true;
  TModalResult answer = MessageDlg(ctx_.prompter, "Save changes to current script?", mtConfirmation, mbYesNoCancel);
  if (answer == mrCancel) return false;
  // Yes with a failed save returns false, so the caller keeps the edits; No returns true and lets
  // them be discarded.
  if (answer == mrYes && !ButtonSaveClick()) return false;
  return true;
}

// Does not ask about unsaved edits: callers call AskSaveChanges first where edits must be kept.
void TFormScripting::ResetToNew() {
  EditCode->Control().LoadText(kNewEdScriptText);
  EditName->clear();
  EditMenu->clear();
  ScriptHotKey->SetShortCut(0);
  CheckBoxAddMenu->setChecked(false);
  // Set after LoadText, so the template never counts as an unsaved edit.
  EditCode->Control().SetModified(false);
  PanelErrors->hide();
  shownFile_.clear();
  ShowShownRow();
}

void TFormScripting::ButtonNewClick() {
  if (!AskSaveChanges()) return;
  ResetToNew();
}

bool TFormScripting::LoadScript(const std::string& fileName) {
  std::string path = ScriptsFolder() + fileName;
  TFileContents file = ReadFileNow(path);
  if (file.State != TFileState::Read) {
    QuillmateMessage(ctx_.prompter, "Cannot read the script \"" + path + "\"" +
                                        (file.Error.empty() ? std::string(".") : ": " + file.Error + "."));
    return false;
  }
  EditCode->Control().LoadText(file.Bytes);
  EditCode->Control().SetModified(false);
  return true;
}

void TFormScripting::ScriptFilesClick() {
  QListWidgetItem* chosen = ScriptFiles->currentItem();
  std::string fileName = chosen ? EncodePath(chosen->text()) : std::string();
  // An empty choice, or the script already shown, only restores the row, so the current edits are
  // kept.
  if (fileName.empty() || fileName == shownFile_) {
    ShowShownRow();
    return;
  }
  // A cancelled save question, a failed save or an unreadable file puts the row back on the script
  // still shown.
  if (!AskSaveChanges() || !LoadScript(fileName)) {
    ShowShownRow();
    return;
  }
  shownFile_ = fileName;
  EditName->setText(DecodePath(fileName));
  // The fields are cleared first, so a script with no settings entry shows no menu text and no hot
  // key.
  CheckBoxAddMenu->setChecked(false);
  EditMenu->clear();
  ScriptHotKey->SetShortCut(0);
  std::vector<TEdScriptSlot> entries = ctx_.edScripts.ReadEdScripts();
  if (const TEdScriptSlot* slot = FindEdScriptByFile(entries, fileName)) {
    EditMenu->setText(DecodeText(slot->entry.menuText));
    // The box is ticked only when the stored menu text is not empty.
    CheckBoxAddMenu->setChecked(!slot->entry.menuText.empty());
    SetHotKeyText(slot->entry.shortCut);
  }
  ShowShownRow();
}

bool TFormScripting::ButtonSaveClick() {
  std::string name = EncodePath(EditName->text());
  if (name.empty()) {
    QuillmateMessage(ctx_.prompter, "You must enter a name for your editor script");
    EditName->setFocus();
    return false;
  }
  if (CheckBoxAddMenu->isChecked() && EditMenu->text().isEmpty()) {
    QuillmateMessage(ctx_.prompter, "You must enter menu item text for your script.");
    EditMenu->setFocus();
    return false;
  }
  // The file name comes from EdScriptFileName, so shownFile_ below can differ from the name as
  // typed.
  std::string fileName = EdScriptFileName(name);
  std::string path = ScriptsFolder() + fileName;
  std::string text = WithLfLineEnds(EditCode->Control().Text());
  std::string why;
  bool written = ForceDirectories(ScriptsFolder()) &&
                 RewriteFileLocked(path, [&](const TFileContents&, std::string& replacement) {
                   replacement = text;
                   return TFileEdit::Replace;
                 }, kAnyAccess, &why);
  if (!written) {
    QuillmateMessage(ctx_.prompter, "Cannot write the script \"" + path + "\"." + (why.empty() ? "" : " " + why));
    return false;
  }
  // The script counts as saved once the file is written, even if the settings write below fails
  // and false is returned.
  EditCode->Control().SetModified(false);
  shownFile_ = fileName;
  RefreshFileList();
  std::vector<TEdScriptSlot> entries = ctx_.edScripts.ReadEdScripts();
  TEdScriptSavePlan plan = PlanEdScriptSave(entries, ctx_.edScripts.FreeEdScriptKey(), fileName,
                                            CheckBoxAddMenu->isChecked(), EncodeText(EditMenu->text()), HotKeyText());
  // A full menu is reported, and the entry the plan gives is still written.
  if (plan.menuFull) QuillmateMessage(ctx_.prompter, "You can have only 15 scripts on the menu.");
  if (!ctx_.edScripts.WriteEdScript(plan.key, plan.entry)) {
    const std::string failure = ctx_.edScripts.TakeWriteFailure(true);
    QuillmateMessage(ctx_.prompter,
                     failure.empty() ? "Cannot write the settings file \"" + ctx_.edScripts.Path() + "\"." : failure);
    return false;
  }
  return true;
}

void TFormScripting::ButtonDeleteClick() {
  // The script shown is the one deleted: the list's row is always its.
  if (shownFile_.empty()) return;
  // Copied because ResetToNew below clears shownFile_.
  const std::string fileName = shownFile_;
  if (MessageDlg(ctx_.prompter, "Are you sure you want to delete " + fileName + "?", mtConfirmation, mbYesNo) !=
      mrYes)
    return;
  std::string path = ScriptsFolder() + fileName;
  if (std::remove(path.c_str()) != 0) {
    QuillmateMessage(ctx_.prompter, "Cannot delete the script \"" + path + "\".");
    return;
  }
  RefreshFileList();
  // The manager then shows a new script, without asking about unsaved edits.
  ResetToNew();
  std::vector<TEdScriptSlot> entries = ctx_.edScripts.ReadEdScripts();
  // The settings entry is removed only when one exists; a failure message is shown only when it is
  // not empty.
  if (const TEdScriptSlot* slot = FindEdScriptByFile(entries, fileName); slot && !ctx_.edScripts.DeleteEdScript(slot->key))
    if (const std::string failure = ctx_.edScripts.TakeWriteFailure(true); !failure.empty())
      QuillmateMessage(ctx_.prompter, failure);
}

void TFormScripting::ListBoxErrorsDblClick(int row) {
  QListWidgetItem* item = ListBoxErrors->item(row);
  // ErrorLineNumber returns a negative number when the row holds no line number.
  int line = item ? ErrorLineNumber(EncodeText(item->text())) : -1;
  if (line < 0) {
    QuillmateMessage(ctx_.prompter, "You must double click a line which contains a line number.");
    return;
  }
  std::string text = EditCode->Control().Text();
  // Maps perl's line in the run file back to a line of the code shown, limited by LastLineIndex;
  // anything negative goes to the first line.
  int index = ScriptLineForRunLine(lastRun_, line, LastLineIndex(text));
  if (index < 0) index = 0;
  auto [start, length] = LineBounds(text, index);
  // At most 99 characters of the line are selected.
  Select(EditCode->Control(), start, start + std::min(length, 99));
  EditCode->setFocus();
}

void TFormScripting::ButtonRunClick() {
  // Built from the code as it stands in the editor, saved or not.
  lastRun_ = BuildEdScriptRunFile(EditCode->Control().Text(), ctx_.owner.activeScriptPath(),
                                  TempTextPath(ctx_.owner.installFolder));
  RunScript();
}

void TFormScripting::ShowErrors(const std::vector<std::string>& lines) {
  ListBoxErrors->clear();
  for (const std::string& line : lines) ListBoxErrors->addItem(DecodeText(line));
  PanelErrors->show();
}

void TFormScripting::RunScript() {
  const std::string& install = ctx_.owner.installFolder;
  std::string perl = ctx_.host.CheckedPerlPath();
  if (perl.empty()) return;
  TVizodiViduWidget* editor = ctx_.pages.ActiveEditor();
  // With no editor the range is empty, so only a script that inserts can get past the check below.
  TChRange sel = editor ? SelectionOf(editor->Control()) : TChRange{};
  int selStart = std::min(sel.Start, sel.End);
  int selLength = std::abs(sel.End - sel.Start);
  // Only a script that inserts may run with nothing selected; any other needs a selection.
  if (!lastRun_.insert && selLength == 0) {
    QuillmateMessage(ctx_.prompter,
                     "Editor scripts operate only on the selected text. You must select some text first.");
    DeleteTempFiles(install);
    if (isVisible()) accept();
    // Never into an editor that is not shown: the keys typed next would change it unseen.
    if (editor && ctx_.pages.ScriptPageActive()) editor->setFocus();
    return;
  }
  // An inserting script with no editor to take its output gives a beep.
  if (!editor) {
    QApplication::beep();
    return;
  }
  TVizodiVidu& control = editor->Control();
  TRunOrigin origin(editor);
  std::optional<std::string> output = RunToolScript(this, ctx_, RunLabel, perl, lastRun_.text,
                                                    EdScriptInput(control.TextRange(selStart, selStart + selLength)));
  // No output means the run did not complete; nothing changes.
  if (!output) return;
  if (IsPerlScriptError(*output)) {
    std::vector<std::string> lines = EdScriptErrorLines(*output);
    ShowErrors(lines);
    // A menu script runs with the manager hidden: its errors must still be seen.
    if (!isVisible()) {
      std::string text;
      for (const std::string& line : lines) text += line + "\n";
      QuillmateMessage(ctx_.prompter, text);
    }
    return;
  }
  PanelErrors->hide();
  // Empty output changes nothing and leaves the window open.
  if (output->empty()) return;
  if (lastRun_.report) {
    ctx_.pages.ShowReport(OutputWithCrLf(*output));
  } else if (TVizodiViduWidget* target = origin.Unchanged()) {
    int length = ReplaceSelectionWithOutput(target->Control(), *output);
    Select(target->Control(), selStart, selStart + length);
  }
  // A successful run closes the manager when it is shown.
  if (isVisible()) accept();
}

void TFormScripting::RunMenuScript(const std::string& caption) {
  std::vector<TEdScriptSlot> entries = ctx_.edScripts.ReadEdScripts();
  const TEdScriptSlot* slot = FindEdScriptByMenuText(entries, caption);
  if (!slot) return;
  // The entry comes from the settings file: it runs only a script of the scripts folder, and
  // only while no one else may put a script there.
  if (std::string refused = FolderTrustProblem(ScriptsFolder()); !refused.empty()) {
    QuillmateMessage(ctx_.prompter, refused);
    return;
  }
  // PathInFolder gives an empty path when the entry's file name is not a file of the scripts
  // folder.
  const std::string path = PathInFolder(ScriptsFolder(), slot->entry.fileName);
  if (path.empty()) {
    QuillmateMessage(ctx_.prompter, "The editor script \"" + slot->entry.fileName + "\" is not a file of the folder " +
                                        ScriptsFolder() + ".");
    return;
  }
  TFileContents file = ReadFileNow(path);
  if (file.State != TFileState::Read) {
    QuillmateMessage(ctx_.prompter, "Cannot read the script \"" + path + "\"" +
                                        (file.Error.empty() ? std::string(".") : ": " + file.Error + "."));
    return;
  }
  // Run straight from the file: the manager's own script, name and menu text stay as they are.
  lastRun_ = BuildEdScriptRunFile(file.Bytes, ctx_.owner.activeScriptPath(), TempTextPath(ctx_.owner.installFolder));
  RunScript();
}

void TFormScripting::BuildScriptMenu() {
  // The menu is built from the entries stored in the settings file and the host's command
  // shortcuts.
  ctx_.host.SetScriptMenu(EdScriptMenuItems(ctx_.edScripts.ReadEdScripts(), ctx_.host.CommandShortcuts()));
}
