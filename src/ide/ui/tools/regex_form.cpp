/*
 * Runs the regular-expression dialog: each of the three action buttons calls Run with a mode,
 * which reads the active editor's selection, builds a perl program with RegexTesterScript, runs it
 * through RunToolScript on a slice of the editor's text, and then either emits FindNextWanted with
 * perl's match or puts perl's output in place of the selection. findCount_ counts successive Find
 * runs and goes into RegexTestRange with the selection; showing the window and any replace set it
 * back to zero. The temporary files are deleted on hide, on close and on destruction.
 */
#include "ide/ui/tools/regex_form.h"

#include <cstdlib>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/with_lf_line_ends.h"
#include "ide/ui/tools/help_key.h"
#include "ide/ui/tools/tool_files.h"
#include "ide/ui/tools/tool_script_run.h"
#include "platform/paths.h"
#include "platform/ui/text_codec.h"

// Builds the widgets and layout, then wires each button to a Run mode, Cancel to hide and Help to
// the dialog's help context.
TFormRegEx::TFormRegEx(TToolsContext context, QWidget* parent)
    // Not on top of everything: a dialog opened while the tester is open comes in front of it.
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), ctx_(context) {
  setWindowTitle("Regular Expression Search/Replace");
  setModal(false);
  EditFind = new QLineEdit(this);
  EditReplace = new QLineEdit(this);
  CheckBoxCase = new QCheckBox("&Match Case", this);
  ButtonFind = new QPushButton("&Find", this);
  ButtonReplace = new QPushButton("&Replace", this);
  ButtonRepAll = new QPushButton("Replace &All", this);
  ButtonCancel = new QPushButton("Cancel", this);
  ButtonHelp = new QPushButton("&Help", this);
  RunLabel = new QLabel("Running Perl. Please wait...", this);
  // RunLabel starts hidden and is handed to RunToolScript on every run.
  RunLabel->hide();
  // Find is the default button, so Enter in either field starts a Find.
  ButtonFind->setDefault(true);
  EditFind->setMinimumWidth(260);

  // Column 1 holds the inputs; the slash labels on both sides of the find field and after the
  // replace field frame the two texts like a perl substitution.
  auto* fields = new QGridLayout;
  auto* searchLabel = new QLabel("Search For:", this);
  searchLabel->setBuddy(EditFind);
  fields->addWidget(searchLabel, 0, 0, 1, 3);
  fields->addWidget(new QLabel("/", this), 1, 0);
  fields->addWidget(EditFind, 1, 1);
  fields->addWidget(new QLabel("/", this), 1, 2);
  auto* replaceLabel = new QLabel("Replace with:", this);
  replaceLabel->setBuddy(EditReplace);
  fields->addWidget(replaceLabel, 2, 0, 1, 3);
  fields->addWidget(EditReplace, 3, 1);
  fields->addWidget(new QLabel("/", this), 3, 2);
  fields->addWidget(CheckBoxCase, 4, 1);
  fields->addWidget(RunLabel, 5, 1);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {ButtonFind, ButtonReplace, ButtonRepAll, ButtonCancel, ButtonHelp}) buttons->addWidget(b);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  // Stretch factor 1 gives all extra width to the fields; the button column keeps its size.
  layout->addLayout(fields, 1);
  layout->addLayout(buttons);

  connect(ButtonFind, &QPushButton::clicked, this, [this] { Run(TRegexMode::Find); });
  connect(ButtonReplace, &QPushButton::clicked, this, [this] { Run(TRegexMode::Replace); });
  connect(ButtonRepAll, &QPushButton::clicked, this, [this] { Run(TRegexMode::ReplaceAll); });
  // Cancel only hides the window: hideEvent deletes the temporary files, and the fields keep their
  // text for the next time it is shown.
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::hide);
  auto help = [this] { ctx_.help.ShowContext(kRegexHelpContext); };
  connect(ButtonHelp, &QPushButton::clicked, this, help);
  // Created with this window as its first argument and not kept here; it uses the same help
  // context as the Help button.
  new THelpKey(this, ctx_.help, kRegexHelpContext);
}

TFormRegEx::~TFormRegEx() { DeleteTempFiles(ctx_.owner.installFolder); }

void TFormRegEx::RegularExpressionClick() {
  // Only a script page can be searched: on any other page there is a beep and the window is not
  // shown.
  if (!ctx_.pages.ScriptPageActive()) {
    QApplication::beep();
    return;
  }
  // show, raise and activateWindow together bring an already open modeless window back to the
  // front.
  show();
  raise();
  activateWindow();
}

void TFormRegEx::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  EditFind->setFocus();
  // Each showing starts the Find count again, so the first Find after opening passes zero to
  // RegexTestRange.
  findCount_ = 0;
}

void TFormRegEx::closeEvent(QCloseEvent* event) {
  DeleteTempFiles(ctx_.owner.installFolder);
  QDialog::closeEvent(event);
}

void TFormRegEx::hideEvent(QHideEvent* event) {
  DeleteTempFiles(ctx_.owner.installFolder);
  QDialog::hideEvent(event);
}

void TFormRegEx::Run(TRegexMode mode) {
  const std::string& install = ctx_.owner.installFolder;
  // A replace always starts the Find count again; a Find keeps it, so a run of Finds passes 0, 1,
  // 2 and so on.
  if (mode != TRegexMode::Find) findCount_ = 0;
  std::string perl = ctx_.host.CheckedPerlPath();
  if (perl.empty()) return;
  // From here on, every early return leaves Result() empty rather than holding the previous run's
  // output.
  result_.clear();
  TVizodiViduWidget* editor = ctx_.pages.ActiveEditor();
  if (!editor) {
    QApplication::beep();
    return;
  }
  TVizodiVidu& control = editor->Control();
  TChRange sel = SelectionOf(control);
  // The selection may run backwards: Start 40 and End 25 give selStart 25 and selLength 15.
  int selStart = std::min(sel.Start, sel.End);
  int selLength = std::abs(sel.End - sel.Start);
  // Both replace modes work on the selection only; a Find with nothing selected goes on.
  if (mode != TRegexMode::Find && selLength == 0) {
    QuillmateMessage(ctx_.prompter,
                     "The regular expression replace operation works only on the selected text. You must select "
                     "some text first.");
    DeleteTempFiles(install);
    return;
  }
  // Only the slice between range.start and range.end is sent to perl; it depends on the mode, the
  // normalized selection, the selection's End, findCount_ and the text's length.
  TRegexTestRange range =
      RegexTestRange(mode, selStart, selLength, sel.End, findCount_, control.GetNumChars());
  // Character indexes throughout: a line end is one character.
  // The find and replace texts go into the script as the text's own bytes, so that perl
  // matches and writes them as they stand in the file.
  std::string script = RegexTesterScript(mode, EncodeText(EditFind->text()), EncodeText(EditReplace->text()),
                                         TempTextPath(install), CheckBoxCase->isChecked());
  // Taken before perl runs, so that Unchanged below can tell whether the editor's text was edited
  // meanwhile.
  TRunOrigin origin(editor);
  std::optional<std::string> output =
      RunToolScript(this, ctx_, RunLabel, perl, script, WithLfLineEnds(control.TextRange(range.start, range.end)));
  // No output means the run did not complete: nothing changes, and the Find count is not raised.
  if (!output) return;
  result_ = *output;
  // A Find is counted even when it finds nothing.
  if (mode == TRegexMode::Find) ++findCount_;
  if (result_.empty()) {
    QuillmateMessage(ctx_.prompter, "No results found.");
    return;
  }
  // The captions change after any run with output, including one that turns out to be a syntax
  // error.
  ButtonFind->setText("&Find Next");
  ButtonCancel->setText("&Close");
  if (IsPerlScriptError(result_)) {
    QuillmateMessage(ctx_.prompter, "Syntax error in expression.");
    EditFind->setFocus();
    return;
  }
  TVizodiViduWidget* target = origin.Unchanged();
  if (!target) return;  // the text changed while perl ran: its answer no longer fits
  if (mode == TRegexMode::Find) {
    emit FindNextWanted(result_, CheckBoxCase->isChecked());
    // The keys go to the editor, whose window this one stays open over: the match shows
    // selected there, and typing replaces what the user sees.
    target->window()->activateWindow();
    target->setFocus();
    return;
  }
  // For a replace, the caret ends at sel.End as it was before the run, not at the normalized end,
  // so a backward selection leaves it at its original end.
  ReplaceSelectionWithOutput(target->Control(), result_);
  Select(target->Control(), sel.End, sel.End);
  // Repainted at once so that the replaced text shows without waiting for the next paint event.
  target->viewport()->repaint();
}
