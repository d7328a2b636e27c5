// Start-up, first show, the start timer and shutdown of the main window.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <filesystem>

#include "debugger/protocol/protocol_files.h"
#include "editor/control/messages.h"
#include "editor/input/drag_drop.h"
#include "editor/settings/auto_replace.h"
#include "editor/settings/code_templates.h"
#include "editor/settings/editor_settings.h"
#include "debugger/ui/run_controller.h"
#include "forms/stored_tables.h"
#include "ide/documents/document_commands.h"
#include "ide/editing/quote_like_lexer.h"
#include "ide/state/delete_matching_files.h"
#include "ide/state/key_mapping_styles.h"
#include "ide/state/settings_keys.h"
#include "ide/ui/main_window/ide_window.h"
#include "ide/ui/main_window/ide_window_tools.h"
#include "ide/ui/main_window/splash_form.h"
#include "ide/ui/options/form_options.h"
#include "platform/atomic_file.h"
#include "platform/exceptions.h"
#include "platform/help_service.h"
#include "platform/paths.h"
#include "platform/private_files.h"
#include "platform/kept_copy_offer.h"
#include "platform/prompter.h"
#include "platform/stream.h"
#include "platform/ui/text_codec.h"
#include "platform/ui/window_placement.h"

namespace {
constexpr int kTutorialContext = 1024;
constexpr const char* kPerlRegistryKey = "Software\\Harrowgate\\Quillmate";
constexpr const char* kHtmlRegistryKey = "Software\\Harrowgate\\Quillmate\\Output";

// The stream form of OBJECT.
std::string StreamBytes(const TSM_Base& object) {
  TMemoryStream stream;
  object.SaveToStream(stream);
  return stream.TakeBytes();
}

void LoadParser(TVizodiViduParser& parser, std::string_view property, const char* key) {
  TReadOnlyMemoryStream stream(property);
  parser.LoadFromForm(stream);
  parser.UseRegistry = true;
  parser.RegistryKey = key;
}

// The windows of MAIN's own that are shown now (help, tool windows).
QList<QWidget*> ShownOwnWindows(const QWidget& main) {
  QList<QWidget*> out;
  for (QWidget* w : main.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->isWindow() && w->isVisible()) out << w;
  return out;
}

// Puts WINDOW beside MAIN so that both can be seen and used: right of it, else left of it,
// narrowed to the room there when that leaves it readable; only a screen with no such room
// gets it at its right edge over MAIN.
void PlaceBeside(QWidget& window, const QWidget& main) {
  constexpr int kReadableWidth = 320;
  const QScreen* screen = main.screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect frame = main.frameGeometry();
  const QRect inner = window.geometry();
  const QRect outer = window.frameGeometry();
  const QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
  const int wanted = outer.width();
  const int rightRoom = area.right() - frame.right();
  const int leftRoom = frame.left() - area.left();
  int width = std::min(wanted, area.width());
  int left = area.right() + 1 - width;
  if (rightRoom >= std::min(wanted, kReadableWidth) && rightRoom >= leftRoom) {
    width = std::min(wanted, rightRoom);
    left = frame.right() + 1;
  } else if (leftRoom >= std::min(wanted, kReadableWidth)) {
    width = std::min(wanted, leftRoom);
    left = frame.left() - width;
  }
  const int height = std::min(std::max(outer.height(), frame.height()), area.height());
  const int top = std::clamp(frame.top(), area.top(), area.bottom() + 1 - height);
  window.setGeometry(QRect(left, top, width, height).marginsRemoved(margins));
}
}  // namespace

void TIdeWindow::ShowProblem(const std::string& text) {
  startMessages_.push_back(text);
  // The splash stays on top: it goes before a message, which would be hidden under it.
  if (splash_) splash_->hide();
  TMessageBoxRequest request;
  request.Caption = "Quillmate";
  request.Text = text;
  request.Type = mtError;
  services_.prompter->MessageBox(request);
}

void TIdeWindow::TellSettingsFailure(bool again) {
  const std::string failure = settingsFile_.TakeWriteFailure(again);
  if (failure.empty()) return;
  TMessageBoxRequest request;
  request.Caption = "Quillmate";
  request.Text = failure;
  request.Type = mtError;
  services_.prompter->MessageBox(request);
}

// What the window does at the end of its construction: the highlighters of the form, the
// records, the settings, the install folder and what it holds.
void TIdeWindow::FormCreate() {
  TIdeState& s = *state_;
  try {
    LoadParser(PerlHighlighter, PerlQuillmateParser(), kPerlRegistryKey);
    LoadParser(HtmlHighlighter, HtmlParser(), kHtmlRegistryKey);
    InstallQuoteLikeLexing(PerlHighlighter);
  } catch (const Exception& e) {
    ShowProblem(e.Message());
  }
  for (TScriptEditorWidget* e : pages_->ScriptEditors()) {
    e->Control().InstallNewParser(1, &PerlHighlighter);
    // Files dropped on a script editor open; their names are not also typed into the editor
    // that received them, which is no longer the page shown.
    e->Control().OnDataDrop = [](TObject*, uint16_t& types) {
      if (types & stFileNames) types &= static_cast<uint16_t>(~stAsText);
    };
    e->Control().OnFilesDropped = [this](TObject*, std::vector<std::string>& files, TPoint) {
      documents_->FilesDropped(files);
      TellSettingsFailure();
    };
  }
  pages_->RichEditOutput()->Control().InstallNewParser(1, &HtmlHighlighter);

  s.CurrentFileName.clear();
  s.documents.ActiveEditor = pages_->ScriptEditor(0);
  s.SetCommandLine(services_.commandLine);
  s.project.executionFolder.clear();
  QApplication::setApplicationName("Quillmate");
  SetCurrentFile("Untitled");
  pages_->ShowPage(0);
  s.project.mainScriptPath.clear();
  s.project.scriptArguments.clear();

  if (std::string problem = settingsFile_.Problem(); !problem.empty()) ShowProblem(problem);
  const TInstallFolder install = PrepareInstallFolder(settingsFile_.ReadText(TSetting::mainDir));
  if (!install.refused.empty()) ShowProblem(install.refused);
  if (!install.seed.problem.empty()) ShowProblem(install.seed.problem);
  // Nothing is read from a refused folder, nor written back into it at exit.
  templatesUnreadable_ = autoReplaceUnreadable_ = !install.refused.empty();
  s.SetInstallFolder(install.path);
  s.settings = settingsFile_.ReadAll(s.installFolder);
  const int defaultKeyMap = SettingKey(TSetting::keymap).intDefault;
  if (std::string problem = KeyMappingStyleProblem(s.settings.keymap, defaultKeyMap, settingsFile_.Path());
      !problem.empty()) {
    ShowProblem(problem);
    s.settings.keymap = defaultKeyMap;
  }
  ApplyWindowSettings();

  // Templates and auto-replace list beside the program; one that cannot be read is reported
  // and never written over at exit.
  TVizodiVidu& active = pages_->ScriptEditor(0)->Control();
  const std::string templates = s.installFolder + "templates.txt";
  if (!templatesUnreadable_ && FileExists(templates)) {
    try {
      // The templates are text; a file holding a NUL byte is not one of ours.
      if (ReadFileNow(templates).Bytes.find('\0') != std::string::npos)
        throw Exception("the file is not a text file");
      active.Templates().LoadFromFile(templates);
      templatesAsRead_ = templates + '\n' + active.Templates().FileText();
    } catch (const std::exception& e) {
      templatesUnreadable_ = true;
      ShowProblem("Cannot load the code templates from " + templates + ": " + e.what());
    }
  }
  const std::string autoReplace = s.installFolder + "autoreplace.txt";
  if (!autoReplaceUnreadable_ && FileExists(autoReplace)) {
    try {
      TFileStream stream(autoReplace, fmOpenRead);
      active.AutoReplace().LoadFromStream(stream);
      autoReplaceAsRead_ = autoReplace + '\n' + StreamBytes(active.AutoReplace());
    } catch (const std::exception& e) {
      autoReplaceUnreadable_ = true;
      ShowProblem("Cannot load the auto-replace list from " + autoReplace + ": " + e.what());
    }
  }
  TVizodiVidu& output = pages_->RichEditOutput()->Control();
  output.SetVisiblePropEdPages(output.GetVisiblePropEdPages() & ~((1 << ppAUTOCORRECT) | (1 << ppTEMPLATES)));

  if (install.refused.empty()) MakePrivateFolder(DebugFolder(s.installFolder));
  // No interpreter named: the one on PATH. The documentation folder stays as set; the
  // folders the original derived from the interpreter's path do not exist here.
  if (s.settings.perl.empty()) s.settings.perl = FindPerl();
  s.timerMarks.Clear();

  active.SetModified(false);
  pages_->Pages()->setTabVisible(pages_->Pages()->indexOf(pages_->MailPage()), false);
  pages_->Pages()->setTabVisible(pages_->Pages()->indexOf(pages_->SecondMailPage()), false);

  for (QTextEdit* pane : {pages_->RichEditInputData(), pages_->MailPane(), pages_->SecondMailPane()}) pane->setFont(TextPaneFont(active.GetFont()));
  TFontAttributes font = active.GetFont();
  font.Name = "Courier New";
  font.Size = 10;
  for (TScriptEditorWidget* e : pages_->ScriptEditors()) {
    e->Control().SetFont(font);
    e->Control().SetIndentStep(4);
  }
  // GetOptions numbers the published options one by one; the line numbers are an option bit.
  active.SetOptionBits(active.OptionBits() | smoLineNumbers, false);

  PerlHighlighter.TryStylesFromRegistry();
  HtmlHighlighter.TryStylesFromRegistry();

  active.SetModified(false);
  SetStatusPanel(1, "");
  s.modifiedShown = false;
}

void TIdeWindow::ApplyWindowSettings() {
  const TSettings& v = state_->settings;
  const QSize defaultSize(960, 640);
  resize(defaultSize);
  if (v.max != 0) {
    setWindowState(windowState() | Qt::WindowMaximized);
  } else if (!v.winpos.empty()) {
    TWinPos pos;
    // All four numbers or none: "abc" keeps the layout's geometry. A size no screen can show
    // is refused with a word; the default size always fits, so that the size this window had
    // on a small screen is taken back. A position off the screens (another monitor, gone) is
    // brought onto one.
    if (ParseWinPos(v.winpos, pos) == 4) {
      const QSize desktop = screen()->virtualSize().expandedTo(defaultSize);
      const std::string problem = WinPosSizeProblem(pos, desktop.width(), desktop.height(), settingsFile_.Path());
      if (problem.empty()) {
        move(OnAScreen(QRect(pos.Left, pos.Top, pos.Width, pos.Height)));
        resize(pos.Width, pos.Height);
      } else {
        ShowProblem(problem);
      }
    }
  }
}

void TIdeWindow::SetCurrentFile(const std::string& path) {
  setWindowTitle(DecodePath(ExtractFileName(path)) + " - Quillmate");
  state_->CurrentFileName = path;
}

void TIdeWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TIdeWindow::FormShow() {
  TIdeState& s = *state_;
  delete splash_.data();
  if (QAction* updates = MenuItem(TCommandId::CheckForUpdatesClick)) updates->setVisible(false);
  pages_->SetTabImage(pages_->ScriptSheet(0), 0);
  pages_->SetTabImage(pages_->InputValuesPage(), 1);
  pages_->SetTabImage(pages_->OutputPage(), 2);
  pages_->SetTabImage(pages_->MailPage(), 3);
  for (TScriptEditorWidget* e : pages_->ScriptEditors()) e->SetUserGlyphs(glyphs_);
  if (s.settings.tutor == 0) {
    // The tutorial stands beside the window, which keeps the focus, so that its steps can be
    // followed there.
    const QList<QWidget*> before = ShownOwnWindows(*this);
    services_.help->ShowContext(kTutorialContext);
    for (QWidget* w : ShownOwnWindows(*this)) {
      if (before.contains(w)) continue;
      PlaceBeside(*w, *this);
      // Again once both windows have their frames, which the desktop adds after the show.
      QTimer::singleShot(0, w, [w, this] { PlaceBeside(*w, *this); });
    }
    s.settings.tutor = 1;
    settingsFile_.WriteInt(TSetting::tutor, 1);
    TellSettingsFailure();
  }
  if (s.settings.keymap > 0) ApplyKeyMapping(s.settings.keymap);
  tools_->scripting->BuildScriptMenu();
  ShowExtEditButton(!s.settings.exteditor.empty());

  // Nothing of an earlier start stays in the protocol files; the control file keeps any
  // longer tail, as the module reads only its start. Not while another window runs there.
  if (run_->HoldDebugFolder()) {
    ResetProtocolFiles(TProtocolFiles(DebugFolder(s.installFolder)));
    run_->ResetControlFile(TControlWriteMode::InPlaceOrCreate);
    run_->LetGoOfDebugFolder();
  }

  // Files whose save was cut off when a program ended get their old text offered back
  // before anything is opened.
  OfferKeptCopies(*services_.prompter, kAppTitle);

  if (TScriptEditorWidget* e = pages_->ActiveScriptEditor(); e && e->isVisible()) e->setFocus();
  // The started program's window takes the keys, even where no window manager hands them on.
  activateWindow();
  if (documents_->StartTimerWanted()) StartTimer->start();
}

void TIdeWindow::StartTimerTimer() {
  StartTimer->stop();
  pages_->ScriptEditor(0)->repaint();
  documents_->StartTimer();
  TellSettingsFailure();
}

// ---- Shutdown ---------------------------------------------------------------------------

void TIdeWindow::FileExitClick() { close(); }

bool TIdeWindow::FormCloseQuery() {
  TIdeState& s = *state_;
  const int count = s.documents.DocumentCount();
  pages_->ShowPage(count - 1);
  s.documents.activeDocument = count - 1;
  for (int i = 0; i < count; ++i) {
    if (editor_rec* rec = s.documents.ActiveRecord()) s.documents.ActiveEditor = rec->editor;
    if (!documents_->Close()) return false;
  }
  if (tools_->scripting->EditCodeModified()) {
    TMessageBoxRequest request;
    request.Caption = "Quillmate";
    request.Text = "You have unsaved work in the Editor Script Manager. Review it now?";
    request.Buttons = mbYesNoCancel;
    request.Type = mtConfirmation;
    const TModalResult answer = services_.prompter->MessageBox(request);
    if (answer == mrCancel) return false;
    if (answer == mrYes) ScriptManagerClick();
  }
  return true;
}

void TIdeWindow::SaveTemplatesAndAutoReplace() {
  // The folder as the setting names it now; an unset one is the per-user folder.
  const std::string folder = InstallFolderFor(settingsFile_.ReadText(TSetting::mainDir));
  TVizodiVidu& active = pages_->ActiveScriptEditor() ? pages_->ActiveScriptEditor()->Control() : pages_->ScriptEditor(0)->Control();
  const std::string templates = folder + "templates.txt";
  if (!templatesUnreadable_ && templatesAsRead_ != templates + '\n' + active.Templates().FileText()) {
    try {
      active.Templates().SaveToFile(templates);
    } catch (const std::exception& e) {
      ShowProblem(std::string("Cannot save the code templates: ") + e.what());
    }
  }
  const std::string autoReplace = folder + "autoreplace.txt";
  if (!autoReplaceUnreadable_ && autoReplaceAsRead_ != autoReplace + '\n' + StreamBytes(active.AutoReplace())) {
    try {
      ReplaceFileFrom(autoReplace, [&](TStream& stream) { active.AutoReplace().SaveToStream(stream); });
    } catch (const std::exception& e) {
      ShowProblem(std::string("Cannot save the auto-replace list: ") + e.what());
    }
  }
}

void TIdeWindow::FormClose() {
  TIdeState& s = *state_;
  if (isMaximized()) {
    settingsFile_.WriteInt(TSetting::max, 1);
  } else {
    settingsFile_.WriteInt(TSetting::max, 0);
    settingsFile_.WriteText(TSetting::winpos, FormatWinPos({x(), width(), y(), height()}));
  }
  documents_->SaveProject();
  // The remote-connection controls keep their settings in the state as they change.
  settingsFile_.Write(TSetting::remoteUrl, s.settings);
  settingsFile_.Write(TSetting::useRemoteUrl, s.settings);
  settingsFile_.Write(TSetting::stopAtFirst, s.settings);
  for (TVizodiViduParser* parser : {&PerlHighlighter, &HtmlHighlighter}) {
    try {
      parser->StylesToRegistry();
    } catch (const Exception& e) {
      ShowProblem(e.Message());
    }
  }
  SaveTemplatesAndAutoReplace();
  // What is not written now is lost: said even when it was said before.
  TellSettingsFailure(true);
  // Reset ends perl's process group and reaps it.
  run_->ButtonResetClick();
  // The folder is cleaned only while this window holds it: another window's run goes on
  // there.
  if (run_->HoldDebugFolder()) {
    run_->ResetControlFile(TControlWriteMode::InPlace);
    const TProtocolFiles files(DebugFolder(s.installFolder));
    DeleteMatchingFiles(files.Folder(), "*.*");
  }
  run_->ReleaseDebugFolder();
}

void TIdeWindow::closeEvent(QCloseEvent* event) {
  if (closing_) return event->accept();
  if (!FormCloseQuery()) return event->ignore();
  closing_ = true;
  FormClose();
  event->accept();
}
