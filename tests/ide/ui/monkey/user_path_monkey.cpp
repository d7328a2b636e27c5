// The user-path check: the real main window, real files in a temporary folder and the real
// perl, driven by seeded random sequences of what a user does (pages and tabs, the pages' edit
// boxes, the edit commands from the menu and the keyboard, typing, the file commands, Select
// Active Script, the arguments, runs started and reset, the window closed and started again).
// The edit commands include Undo and Redo, block indent and outdent, Toggle Comment, a code
// template, Replace All, an editor script and bracket matching (Ctrl+[ and Ctrl+]); the whole
// text is replaced (Select All, then typing, Return, Delete, Backspace, Paste or Cut, now and
// then undone and redone) as often as keys are typed; the dialogs include Find and Replace
// opened again and again, the regular-expression tester's Find, Go to Line, the options, the
// editor options, the subroutine navigator and About, each closed by Escape, Cancel or the
// close box; word wrap is turned on (at a narrow column or the window's edge) and off in the
// editor options. No window is made active but by what the user
// does (a window shows, a click into it). After every step the invariants hold:
// - a file on disk changes only on a save: a script's file then holds that script's text, line
//   ends as saved; a file saved from an output page holds that page's text;
// - keys sent while the Input Values page or an output page is shown change no script's text
//   and leave the focus on that page;
// - no project file has the path of an open script, and a main script's project (here its
//   arguments) survives every change of the main script;
// - no modal dialog is left open (and the sanitizers report nothing: they end the run);
// - while no dialog or tool window is open, the main window is the active one, so its keys,
//   menu letters and selection work as the user sees them (with no window manager, as here,
//   no one else makes it active); Find and Replace open with "Find what" focused and its text
//   selected; the tester's Find leaves the keys with the editor;
// - the status bar shows the caret's line of the script and its column in that line, rows of
//   wrapped lines not counted, and Go to Line N puts the caret on line N (the last line for a
//   larger N);
// - the editor shown (a script tab's or an output pane) shows what it holds: its pixels on the
//   screen equal a fresh control's paint of the same text, settings, marks, caret, selection
//   and view (tests/support/screen_check.h); a difference saves both images.
//
// CI runs the seeds of kSeeds for kCiSteps steps each. By hand: QM_MONKEY_STEPS=N sets the
// steps of every seed, QM_MONKEY_SEED=S runs the test ByHand with that seed (docs/main-window.md).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "editor/ui/vizodi_vidu_widget.h"
#include "highlighter/ui/options_dialog.h"
#include "editor/ui/template_popup.h"
#include "ide/state/settings_file.h"
#include "ide/ui/documents/select_script_form.h"
#include "ide/ui/edit_components.h"
#include "ide/ui/find_dialogs.h"
#include "ide/ui/main_window/ide_window_tools.h"
#include "ide/ui/ide_window_fixture.h"
#include "ide/ui/tools/perl_run.h"
#include "ide/ui/tools/regex_form.h"
#include "ide/ui/tools/run_settings_forms.h"
#include "monkey_prompter.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "support/keyboard_faults.h"
#include "support/screen_check.h"
#include "support/widget_input.h"

namespace {
namespace fs = std::filesystem;

constexpr int kCiSteps = 400;
constexpr unsigned kSeeds[] = {1, 2, 3, 4, 5, 6};

int StepsWanted() {
  const char* steps = std::getenv("QM_MONKEY_STEPS");
  return steps && *steps ? std::atoi(steps) : kCiSteps;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// An editor's text as a save with LF line ends writes it.
std::string UnixText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}
// TEXT with LF line ends (from CR LF, or a pane's lone CR) and without its final line
// breaks: an output pane's text compared with the file saved from it.
std::string Plain(std::string text) {
  text = UnixText(text);
  std::replace(text.begin(), text.end(), '\r', '\n');
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// What a step was, for the invariants that depend on it.
struct TStep {
  std::string name;
  bool saves = false;       // a command that may write script files (after its questions)
  bool outputSave = false;  // Save or Save As while an output pane that saves was shown
  bool keysOnOutput = false;  // keys or edit commands while an output page was shown
};

// The script files the check starts with; a script named like a project file among them.
const std::pair<const char*, const char*> kScripts[] = {
    {"a.pl", "print \"a\\n\";\n"},
    {"b.pl",
     "# a comment long enough to take two rows or more when word wrap is on, at a narrow column or at the "
     "edge of the window, so that every line below it lies rows below its number\nmy $x = 2;\nprint \"b $x\\n\";\n"},
    {"form.cgi", "print \"Content-type: text/html\\n\\n\";\nprint \"<form><input name=q></form>\\n\";\n"},
    {"notes.qmp", "# notes\nprint \"notes\\n\";\n"},
};
// Names a script's Save As may choose; an output page's save chooses from kOutputNames.
const char* const kSaveNames[] = {"a.pl", "c.pl", "d.cgi", "notes.qmp"};
const char* const kOutputNames[] = {"out1.txt", "out2.html"};

class UserPathMonkey : public IdeWindowFixture {
 public:
  explicit UserPathMonkey(unsigned seed) : seed_(seed), random_(seed), monkeyPrompter_(random_) {
    WriteIni();
    InstallDebuggerModule();
    // A code template for the template step, and an editor script on the menu.
    dir.write("inst/templates.txt", "[sub | ]\r\nsub | {\r\n}\r\n[while | while loop]\r\nwhile (|) {\r\n}\r\n");
    TSettingsFile(IniPath()).WriteEdScript(0, {"uppercase.pl", "&Upper", ""});
    for (const auto& [name, text] : kScripts) {
      dir.write("work/" + std::string(name), text);
      scripts_.insert(dir.file("work/" + std::string(name)));
    }
    monkeyPrompter_.openPaths = [this] {
      std::vector<std::string> paths;
      for (const auto& [name, text] : kScripts) paths.push_back(dir.file("work/" + std::string(name)));
      for (const char* name : kSaveNames)
        if (fs::exists(dir.file("work/" + std::string(name)))) paths.push_back(dir.file("work/" + std::string(name)));
      return paths;
    };
    monkeyPrompter_.situation = [this] { return Situation(); };
    monkeyPrompter_.savePath = [this] {
      std::string name = outputSaving_ ? kOutputNames[Pick(std::size(kOutputNames))] : kSaveNames[Pick(std::size(kSaveNames))];
      const std::string path = dir.file("work/" + name);
      if (!outputSaving_) scripts_.insert(path);
      // The window writes the pane as it stands when the dialog answers; what comes after
      // (a run still writing, or a held-back Run that starts afresh and clears it) is not saved.
      if (outputSaving_) paneAtSave_ = OutputText();
      // A script is not saved under the name of a file open in another tab (the window says so).
      const TDocumentTable& docs = form->State().documents;
      for (int i = 0; i < docs.DocumentCount(); ++i)
        if (!outputSaving_ && i != docs.activeDocument && SameFileName(docs.Record(i)->path, path)) return path;
      savedTo_.push_back(path);
      // A Save As and the Yes of a close save the tab shown; the main one takes its project,
      // with the arguments it has now, along to the new name.
      const TIdeState& st = form->State();
      if (!outputSaving_ && st.documents.activeDocument == st.documents.mainScriptDocument)
        mainSavedAs_.push_back({st.project.mainScriptPath, path, st.project.scriptArguments});
      return path;
    };
  }

  ~UserPathMonkey() {
    // The window goes while its prompter still answers; what is unsaved goes unasked.
    if (form)
      for (int i = 0; i < kMaxDocuments; ++i) form->ScriptEditor(i)->SetModified(false);
    Close();
    form.reset();
  }

  // Runs STEPS steps; the first broken invariant ends the run with a failure naming the seed,
  // the step and the steps before it.
  void Run(int steps) {
    StartWindow();
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [this] { AnswerModal(); });
    watchdog.start(5);
    snapshot_ = Files();
    for (step_ = 1; step_ <= steps && failure_.empty(); ++step_) {
      monkeyPrompter_.asked.clear();
      savedTo_.clear();
      mainSavedAs_.clear();
      TakeTexts();
      const TStep s = Step();
      log_.push_back(s.name + "  [" + Situation() + "]");
      if (log_.size() > 40) log_.pop_front();
      Check(s);
      // A long run by hand says how far it got.
      if (step_ % 1000 == 0) std::fprintf(stderr, "seed %u: %d steps\n", seed_, step_);
    }
    watchdog.stop();
    if (!failure_.empty()) {
      std::string trail;
      for (const std::string& s : log_) trail += "  " + s + "\n";
      ADD_FAILURE() << "seed " << seed_ << ", step " << step_ - 1 << ": " << failure_ << "\nlast steps:\n" << trail;
    }
    if (form) {
      for (int i = 0; i < kMaxDocuments; ++i) form->ScriptEditor(i)->SetModified(false);
      if (form->RunController().Session().RunActive()) Menu("RunStopReset");
    }
  }

 private:
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
  bool Chance(int percent) { return static_cast<int>(Pick(100)) < percent; }

  void StartWindow() {
    TIdeWindowServices services = Services();
    services.prompter = &monkeyPrompter_;
    form = std::make_unique<TIdeWindow>(services);
    highlighters_ = std::make_unique<screen_check::THighlighterCopies>();
    form->show();
    QApplication::processEvents();
    // The debugger's own dialogs are answered by closing them.
    form->onModal = [](QDialog&) { return 0; };
    RunUntil([&] { return !Widget<QTimer>("StartTimer")->isActive(); });
    const std::string scripts = form->Tools().scripting->ScriptsFolder();
    if (!fs::exists(scripts + "uppercase.pl")) {
      fs::create_directories(scripts);
      fs::copy_file(std::string(QM_SOURCE_DIR) + "/share/Editor Scripts/uppercase.pl", scripts + "uppercase.pl");
    }
  }

  // ---- The window as the user meets it
  QTabWidget* PagesShown() const { return form->findChild<QTabWidget*>("Pages"); }
  bool ScriptPage(QWidget* page) const {
    for (int i = 0; i < kMaxDocuments; ++i)
      if (page == form->ScriptSheet(i)) return true;
    return false;
  }
  bool OutputShown() const { return !ScriptPage(PagesShown()->currentWidget()); }
  // The output pages whose Save writes the pane's text (on the others it saves the script).
  bool SaveablePaneShown() const {
    const QString page = PagesShown()->currentWidget()->objectName();
    return page == "OutputPage" || page == "MailPage";
  }
  bool InScriptEditor(QWidget* w) const {
    for (int i = 0; i < kMaxDocuments; ++i)
      for (QWidget* p = w; p; p = p->parentWidget())
        if (p == form->ScriptEditor(i)) return true;
    return false;
  }
  // The editor the commands work on (a script tab's, or the output pane).
  TVizodiViduWidget* ActiveEditor() const { return form->IdePages().ActiveEditor(); }
  QWidget* Focus() const { return QApplication::focusWidget() ? QApplication::focusWidget() : form.get(); }
  void Key(int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
    KeyTo(Focus(), key, modifiers, text);
    QApplication::processEvents();
  }
  // Runs the main menu's item NAME as a click does: its menu's enabling first; a disabled
  // item does nothing.
  void Menu(const std::string& name) {
    std::string top = name;
    while (const TCommandRow* row = FindCommand(TCommandPlace::MainMenu, top)) {
      if (row->parent.empty()) break;
      top = row->parent;
    }
    OpenMenu(top);
    QAction* a = form->MenuItem(name);
    if (a && TIdeWindow::ItemEnabled(a)) a->trigger();
    QApplication::processEvents();
  }
  // A command from its menu item or its key.
  void Command(const std::string& item, int key, Qt::KeyboardModifiers modifiers) {
    if (key && Chance(50))
      Key(key, modifiers);
    else
      Menu(item);
  }

  // Modal dialogs: Select Active Script is answered as a user does; any other modal dialog
  // (the Arguments dialog is the step's own) breaks the check and is closed.
  void AnswerModal() {
    QWidget* modal = QApplication::activeModalWidget();
    // The wait of a perl run (an editor script) closes by itself when perl ends.
    if (!modal || qobject_cast<TFormArgs*>(modal) || qobject_cast<TPerlRunWait*>(modal)) return;
    // The dialog of a dialog step is closed as the user closes it, once it has the keys.
    if (dialogOfStep_ && modal->inherits(dialogOfStep_)) {
      if (!stepAnswers_ && modal->isActiveWindow() && modal->isVisible()) CloseDialog(*modal);
      return;
    }
    if (auto* select = qobject_cast<TFormSelectScript*>(modal)) {
      if (!select->isVisible()) return;
      const int n = select->ScriptList->count();
      if (n == 0 || Chance(20)) {
        select->reject();
        return;
      }
      select->ScriptList->setCurrentRow(static_cast<int>(Pick(n)));
      select->ButtonOkClick();
      return;
    }
    if (failure_.empty()) failure_ = "a modal dialog outside the dialog seams: " + modal->windowTitle().toStdString();
    modal->close();
  }

  // ---- Steps
  TStep Step() {
    const bool output = OutputShown();
    const int what = static_cast<int>(Pick(135));
    if (what < 12) return SwitchPage();
    if (what < 22) return FocusEditBox();
    if (what < 42) return Type(output);
    if (what < 56) return EditCommand(output);
    if (what < 58) return Template(output);
    if (what < 60) return (Chance(50) ? ReplaceAll() : EditorScript());
    if (what < 67) return Save(SaveablePaneShown(), false);
    if (what < 71) return Save(SaveablePaneShown(), true);
    if (what < 76) return File("FileOpen", Qt::Key_O, Qt::ControlModifier);
    if (what < 79) return File("FileNew", Qt::Key_N, Qt::ControlModifier);
    if (what < 83) return File("FileClose", Qt::Key_F4, Qt::ControlModifier);
    if (what < 84) return File("FileSaveAll", 0, {});
    if (what < 87) return File("RunSelectActiveScript", 0, {});
    if (what < 91) return Arguments();
    if (what < 96) return RunScript();
    if (what < 99) return File("RunStopReset", Qt::Key_F2, Qt::ControlModifier);
    if (what < 100) return Restart();
    if (what < 103) return Bracket(output);
    if (what < 105) return RegexFind();
    if (what < 108) return FindAgainAndAgain();
    if (what < 112) return OtherDialog();
    if (what < 132) return WholeText(output);
    return WordWrap();
  }

  TStep SwitchPage() {
    QTabBar* bar = PagesShown()->tabBar();
    std::vector<int> shown;
    for (int i = 0; i < bar->count(); ++i)
      if (bar->isTabVisible(i)) shown.push_back(i);
    const int tab = shown[Pick(shown.size())];
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    QApplication::processEvents();
    return {"page " + PagesShown()->widget(tab)->objectName().toStdString()};
  }

  TStep FocusEditBox() {
    QWidget* page = PagesShown()->currentWidget();
    // The input mode chooses the boxes of the Input Values page (batch input or the form).
    if (page->objectName() == "InputValuesPage" && Chance(30)) {
      const char* mode = Chance(50) ? "RadioInputStd" : "RadioInputForm";
      QTest::mouseClick(Widget(mode), Qt::LeftButton);
      QApplication::processEvents();
      return {std::string("click ") + mode};
    }
    std::vector<QWidget*> boxes;
    for (QWidget* w : page->findChildren<QWidget*>()) {
      const bool box = qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
                       qobject_cast<QPlainTextEdit*>(w) || qobject_cast<TVizodiViduWidget*>(w);
      if (box && w->isVisible() && w->isEnabled()) boxes.push_back(w);
    }
    if (boxes.empty()) return {"focus: no edit box"};
    QWidget* box = boxes[Pick(boxes.size())];
    box->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    return {"focus " + box->objectName().toStdString()};
  }

  TStep Type(bool output) {
    const std::string typed = TypeKeys(1 + static_cast<int>(Pick(6)));
    TStep s{"type \"" + typed + "\" into " + Focus()->objectName().toStdString()};
    s.keysOnOutput = output;
    return s;
  }
  // N keys of typing (characters, Return, Backspace); answers what was typed.
  std::string TypeKeys(int n) {
    static const char kChars[] = "abcxyz $;#(){}\"";
    std::string typed;
    for (int i = 0; i < n; ++i) {
      if (Chance(10)) {
        Key(Qt::Key_Return, {}, "\r");
        typed += "\\n";
      } else if (Chance(8)) {
        Key(Qt::Key_Backspace);
        typed += "\\b";
      } else {
        const char c = kChars[Pick(sizeof kChars - 1)];
        Key(QChar(c).toUpper().unicode(), {}, QString(QChar(c)));
        typed += c;
      }
    }
    return typed;
  }

  // The whole text replaced: Select All (its key or the menu), then what a user does with a
  // selection (typing, Return, Backspace, Delete, Paste, Cut), now and then undone and redone.
  // An edit of the whole text moves the caret as far as an edit can, from any line to any.
  TStep WholeText(bool output) {
    const bool allByKey = Chance(60);
    if (allByKey)
      Key(Qt::Key_A, Qt::ControlModifier);
    else
      Menu("EditSelectAll");
    std::string name = std::string(allByKey ? "key" : "menu") + " EditSelectAll, ";
    switch (Pick(5)) {
      case 0: name += "type \"" + TypeKeys(1 + static_cast<int>(Pick(3))) + "\""; break;
      case 1: name += "Return"; Key(Qt::Key_Return, {}, "\r"); break;
      case 2: {
        const bool del = Chance(50);
        name += del ? "Delete" : "Backspace";
        Key(del ? Qt::Key_Delete : Qt::Key_Backspace);
        break;
      }
      case 3: name += "EditPaste"; Command("EditPaste", Qt::Key_V, Qt::ControlModifier); break;
      default: name += "EditCut"; Command("EditCut", Qt::Key_X, Qt::ControlModifier); break;
    }
    if (Chance(50)) {
      name += ", EditUndo";
      Command("EditUndo", Qt::Key_Z, Qt::ControlModifier);
      if (Chance(40)) {
        name += ", Redo";
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      }
    }
    TStep s{name + " in " + Focus()->objectName().toStdString()};
    s.keysOnOutput = output;
    return s;
  }

  TStep EditCommand(bool output) {
    struct TEdit {
      const char* item;
      int key;
      Qt::KeyboardModifiers modifiers;
    };
    // Redo has a key (the editor's own) and no menu item.
    static const TEdit kEdits[] = {
        {"EditSelectAll", Qt::Key_A, Qt::ControlModifier},
        {"EditCut", Qt::Key_X, Qt::ControlModifier},
        {"EditCopy", Qt::Key_C, Qt::ControlModifier},
        {"EditPaste", Qt::Key_V, Qt::ControlModifier},
        {"EditDelete", Qt::Key_Delete, {}},
        {"EditUndo", Qt::Key_Z, Qt::ControlModifier},
        {"EditUndo", Qt::Key_Z, Qt::ControlModifier},
        {"Redo", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
        {"EditBlockIndent", Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier},
        {"EditBlockOutdent", Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier},
        {"EditToggleComment", Qt::Key_3, Qt::ControlModifier},
    };
    const TEdit& e = kEdits[Pick(std::size(kEdits))];
    const bool byKey = Chance(60) || !form->MenuItem(e.item);
    if (byKey)
      Key(e.key, e.modifiers);
    else
      Menu(e.item);
    TStep s{std::string(byKey ? "key " : "menu ") + e.item + " in " + Focus()->objectName().toStdString()};
    s.keysOnOutput = output;
    return s;
  }

  // A template's name typed and its key pressed; a name that is not whole opens the list,
  // whose first entry Return chooses.
  TStep Template(bool output) {
    static const char* const kNames[] = {"sub", "wh", "x"};
    const std::string name = kNames[Pick(std::size(kNames))];
    for (char c : name) Key(QChar(c).toUpper().unicode(), {}, QString(QChar(c)));
    Key(Qt::Key_J, Qt::ControlModifier, "\n");
    const bool list = qobject_cast<TTemplatePopup*>(QApplication::focusWidget()) != nullptr;
    if (list) Key(Chance(70) ? Qt::Key_Return : Qt::Key_Escape);
    TStep s{"template \"" + name + "\"" + (list ? " from the list" : "") + " in " + Focus()->objectName().toStdString()};
    s.keysOnOutput = output;
    return s;
  }

  // Replace All from the Replace dialog, closed again.
  TStep ReplaceAll() {
    static const char* const kFinds[] = {"a", "print", ";", "x"};
    static const char* const kWith[] = {"b", "say", ";;", ""};
    Menu("EditReplace");
    TReplaceDialog& dialog = form->Editing().ReplaceDialog();
    if (!dialog.isVisible()) return {"Replace: no dialog"};
    const char* find = kFinds[Pick(std::size(kFinds))];
    const char* with = kWith[Pick(std::size(kWith))];
    dialog.SetFindText(find);
    dialog.SetReplaceText(with);
    if (dialog.ReplaceAllButton().isEnabled()) QTest::mouseClick(&dialog.ReplaceAllButton(), Qt::LeftButton);
    QApplication::processEvents();
    dialog.close();
    QApplication::processEvents();
    return {std::string("Replace All \"") + find + "\" by \"" + with + "\""};
  }

  // Ctrl+] or Ctrl+[: the partner of the bracket at the caret selected, to be seen and typed over.
  TStep Bracket(bool output) {
    const bool right = Chance(50);
    Key(right ? Qt::Key_BracketRight : Qt::Key_BracketLeft, Qt::ControlModifier);
    TStep s{std::string(right ? "Ctrl+]" : "Ctrl+[") + " in " + Focus()->objectName().toStdString()};
    s.keysOnOutput = output;
    return s;
  }

  // The user's way out of DIALOG: Escape, its Cancel button, or the close box.
  void CloseDialog(QWidget& dialog) {
    const int how = static_cast<int>(Pick(3));
    QPushButton* cancel = nullptr;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
      if (b->isVisible() && (keyboard_faults::Caption(b) == "Cancel" || keyboard_faults::Caption(b) == "Close")) cancel = b;
    if (how == 0) {
      QWidget* focus = QApplication::focusWidget();
      KeyTo(focus && focus->window() == &dialog ? focus : &dialog, Qt::Key_Escape);
    } else if (how == 1 && cancel) {
      QTest::mouseClick(cancel, Qt::LeftButton);
    } else {
      dialog.close();
    }
    QApplication::processEvents();
  }

  // The regular-expression tester's Find with a pattern, then the tester closed (clicked into
  // first, as the keys went to the editor). A match found leaves the keys with the editor.
  TStep RegexFind() {
    static const char* const kPatterns[] = {"\\w+", "print", "\\d", "x|y", "(", "zzz"};
    Command("EditRegularExpression", Qt::Key_R, Qt::ControlModifier);
    TFormRegEx& tester = *form->Tools().regex;
    if (!tester.isVisible()) return {"tester: not on this page"};
    const char* pattern = kPatterns[Pick(std::size(kPatterns))];
    tester.EditFind->selectAll();
    QTest::keyClicks(tester.EditFind, QString::fromLatin1(pattern));
    const size_t asked = monkeyPrompter_.asked.size();
    KeyTo(tester.EditFind, Qt::Key_Return);  // Find, the default button; perl runs to its end
    QApplication::processEvents();
    TStep s{std::string("tester Find /") + pattern + "/"};
    if (monkeyPrompter_.asked.size() == asked && tester.isVisible()) {
      // Found: the keys are the editor's, in its active window, the match selected.
      TVizodiViduWidget* e = ActiveEditor();
      if (QApplication::activeWindow() != form.get() || !e || !e->hasFocus())
        Fail("the tester's Find left the keys with " + keyboard_faults::Name(QApplication::focusWidget()));
      s.name += " found \"" + (e ? e->Control().GetSelText() : std::string()) + "\"";
    }
    if (tester.isVisible()) {
      QApplication::setActiveWindow(&tester);  // the user's click into it
      QApplication::processEvents();
      CloseDialog(tester);
    }
    return s;
  }

  // Find or Replace opened (again): each opening starts in "Find what" with the last search
  // selected, so what is typed replaces it; then Tab and Find Next now and then, and closed.
  TStep FindAgainAndAgain() {
    static const char* const kTexts[] = {"print", "a", "x", "$"};
    const bool replace = Chance(50);
    if (replace)
      Command("EditReplace", Qt::Key_H, Qt::ControlModifier);
    else
      Command("EditFind", Qt::Key_F, Qt::ControlModifier);
    TFindDialog& dialog = replace ? static_cast<TFindDialog&>(form->Editing().ReplaceDialog()) : form->Editing().FindDialog();
    const std::string name = replace ? "Replace" : "Find";
    if (!dialog.isVisible()) return {name + ": not on this page"};
    if (QApplication::focusWidget() != &dialog.FindEdit() || dialog.FindEdit().selectedText() != dialog.FindEdit().text())
      Fail(name + " opened with the keys in " + keyboard_faults::Name(QApplication::focusWidget()) +
           ", not in \"Find what\" with its text selected");
    const char* text = kTexts[Pick(std::size(kTexts))];
    for (char c : std::string(text)) Key(QChar(c).toUpper().unicode(), {}, QString(QChar(c)));
    if (dialog.FindText() != text) Fail(name + ": \"" + text + "\" typed gave the find text \"" + dialog.FindText() + "\"");
    const int tabs = static_cast<int>(Pick(3));
    for (int i = 0; i < tabs; ++i) Key(Qt::Key_Tab);
    // Find Next from the text field: a hit is selected and the dialog has the keys again.
    if (tabs == 0 && Chance(60)) Key(Qt::Key_Return);
    if (dialog.isVisible()) {
      if (!dialog.isActiveWindow()) {
        QApplication::setActiveWindow(&dialog);  // the user's click into it
        QApplication::processEvents();
      }
      CloseDialog(dialog);
    }
    return {name + " \"" + text + "\", " + std::to_string(tabs) + " Tab"};
  }

  // Another dialog opened from its menu item or key and closed as the user closes it; Go to
  // Line is now and then answered with a line number.
  TStep OtherDialog() {
    struct TDialog {
      const char* item;
      int key;
      const char* className;
    };
    static const TDialog kDialogs[] = {
        {"EditGotoLine", Qt::Key_G, "TFormGotoLine"},
        {"ToolsOptions", 0, "TFormOptions"},
        {"ToolsEditorOptions", 0, "TOptionsDialog"},
        {"EditSubroutineNavigator", Qt::Key_U, "TFormSubs"},
        {"HelpAbout", 0, "TAboutForm"},
    };
    const TDialog& d = kDialogs[Pick(std::size(kDialogs))];
    const bool goTo = std::string(d.className) == "TFormGotoLine" && Chance(40);
    dialogOfStep_ = d.className;
    stepAnswers_ = goTo;
    Command(d.item, d.key, Qt::ControlModifier);
    if (goTo) {
      TFormGotoLine& go = form->Editing().GotoLineDialog();
      if (go.isVisible()) {
        const int line = 1 + static_cast<int>(Pick(4));
        QTest::keyClicks(&go.EditLineNumber(), QString::number(line));
        KeyTo(&go.EditLineNumber(), Qt::Key_Return);
        QApplication::processEvents();
        if (!OutputShown() && ActiveEditor()) {
          const std::string text = ActiveEditor()->Control().Text();
          const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\r'));
          const int at = CaretLine(ActiveEditor()->Control());
          if (at != std::min(line, lines))
            Fail("Go to Line " + std::to_string(line) + " put the caret on line " + std::to_string(at));
        }
      }
    }
    // A window-modal dialog is still open when its command returns.
    RunUntil([&] { return !keyboard_faults::ShownWindow(d.className); }, std::chrono::seconds(5));
    dialogOfStep_ = nullptr;
    return {std::string(d.className) + (goTo ? " answered" : " closed")};
  }

  // Word wrap on, at a narrow column or at the window's edge, or off, in the editor options
  // opened from the menu.
  TStep WordWrap() {
    const bool on = Chance(60);
    const int column = Chance(50) ? 0 : 12 + static_cast<int>(Pick(30));
    dialogOfStep_ = "TOptionsDialog";
    stepAnswers_ = true;
    QTimer::singleShot(0, [on, column] {
      auto* d = qobject_cast<TOptionsDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      if (d->DispWrapBox->isChecked() != on) d->DispWrapBox->click();
      if (on) {
        d->WrapColumnBox->selectAll();
        QTest::keyClicks(d->WrapColumnBox, QString::number(column));
        QTest::keyClick(d->WrapColumnBox, Qt::Key_Return);
      }
      if (d->isVisible()) d->OKButton->click();
    });
    Menu("ToolsEditorOptions");
    RunUntil([&] { return !keyboard_faults::ShownWindow("TOptionsDialog"); }, std::chrono::seconds(5));
    dialogOfStep_ = nullptr;
    stepAnswers_ = false;
    return {on ? "word wrap on at column " + std::to_string(column) : std::string("word wrap off")};
  }

  // The script line of C's caret: one more than the line ends before it.
  static int CaretLine(const TVizodiVidu& c) {
    const std::string text = c.Text();
    const auto caret = static_cast<size_t>(std::clamp<int32_t>(c.Selection().End, 0, static_cast<int32_t>(text.size())));
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(caret), '\r'));
  }

  // The column of C's caret in its script line, from 1: a tab reaches its stop (the text the
  // check types and opens is ASCII).
  static int CaretColumn(TVizodiVidu& c) {
    const std::string text = c.Text();
    const auto caret = static_cast<size_t>(std::clamp<int32_t>(c.Selection().End, 0, static_cast<int32_t>(text.size())));
    const size_t start = caret == 0 ? 0 : text.rfind('\r', caret - 1) + 1;
    int32_t column = 0;
    for (size_t i = start; i < caret; ++i) column = text[i] == '\t' ? c.NextTabStop(column) : column + 1;
    return column + 1;
  }

  // The status bar names the caret's script line of the script editor shown, and its column in
  // that line.
  void CheckLines() {
    if (OutputShown() || QApplication::activeModalWidget()) return;
    TVizodiViduWidget* editor = ActiveEditor();
    if (!editor) return;
    const std::string shown = form->StatusPanel(0);
    const int line = CaretLine(editor->Control()), column = CaretColumn(editor->Control());
    const std::string wanted = "Line: " + std::to_string(line) + "; Col: " + std::to_string(column);
    if (shown != wanted)
      Fail("the status bar says \"" + shown + "\" with the caret on line " + std::to_string(line) + ", column " +
           std::to_string(column));
  }

  // The editor script of the menu over the selection (or the whole text).
  TStep EditorScript() {
    Menu("s1");
    RunUntil([&] { return QApplication::activeModalWidget() == nullptr; }, std::chrono::seconds(10));
    return {"editor script Upper"};
  }

  TStep Save(bool output, bool as) {
    outputSaving_ = output;
    if (as)
      Menu("FileSaveAs");
    else if (Chance(30))
      form->Button("SaveButton")->trigger();
    else
      Command("FileSave", Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    outputSaving_ = false;
    TStep s{std::string(as ? "Save As" : "Save") + " on " + PagesShown()->currentWidget()->objectName().toStdString()};
    s.saves = true;
    s.outputSave = output;
    return s;
  }

  TStep File(const std::string& item, int key, Qt::KeyboardModifiers modifiers) {
    Command(item, key, modifiers);
    TStep s{item};
    // Select Active Script writes projects, never a script.
    s.saves = item != "RunStopReset" && item != "RunSelectActiveScript";
    return s;
  }

  TStep Arguments() {
    Menu("RunSetArguments");
    TFormArgs* args = nullptr;
    for (TFormArgs* d : form->findChildren<TFormArgs*>())
      if (d->isVisible()) args = d;
    if (!args) return {"Arguments: no dialog"};
    if (Chance(20)) {
      QTest::mouseClick(args->ButtonCancel, Qt::LeftButton);
      QApplication::processEvents();
      return {"Arguments: Cancel"};
    }
    const std::string value = "arg" + std::to_string(Pick(1000));
    args->EditArgs->selectAll();
    QTest::keyClicks(args->EditArgs, QString::fromStdString(value));
    QTest::mouseClick(args->ButtonOk, Qt::LeftButton);
    QApplication::processEvents();
    argsOf_[MainKey()] = value;
    return {"Arguments " + value};
  }

  TStep RunScript() {
    Command("RunContinue", Qt::Key_F9, {});
    // Now and then the run is left running into the next steps.
    if (Chance(70)) RunUntil([&] { return !form->RunController().Session().RunActive(); }, std::chrono::seconds(10));
    TStep s{"Run"};
    s.saves = true;
    return s;
  }

  TStep Restart() {
    if (Chance(50)) return {"Exit: not this time"};
    const bool closed = Close();
    if (closed) StartWindow();
    TStep s{closed ? "Exit and start again" : "Exit cancelled"};
    s.saves = true;
    return s;
  }

  // ---- The model and the invariants
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir.file("work")))
      if (entry.is_regular_file() && !EndsWith(entry.path().string(), ".bak"))
        files[entry.path().string()] = ReadFile(entry.path());
    return files;
  }
  // The texts of the open scripts by their paths, before a step.
  void TakeTexts() {
    textsBefore_.clear();
    pathsBefore_.clear();
    const TDocumentTable& docs = form->State().documents;
    for (int i = 0; i < docs.DocumentCount(); ++i) {
      textsBefore_.push_back(docs.Record(i)->editor->Text());
      pathsBefore_.push_back(docs.Record(i)->path);
    }
    mainBefore_ = form->State().project.mainScriptPath;
  }
  bool IsScript(const std::string& path) const {
    for (const std::string& p : scripts_)
      if (SameFileName(p, path)) return true;
    return false;
  }
  // Whether BYTES are the text of a script tab with PATH, before or after the step, or of
  // any tab when a save dialog of the step chose PATH (an untitled tab saved, then replaced
  // by an Open, or closed).
  bool SavedText(const std::string& path, const std::string& bytes) const {
    const bool chosen = std::find(savedTo_.begin(), savedTo_.end(), path) != savedTo_.end();
    for (size_t i = 0; i < pathsBefore_.size(); ++i)
      if ((chosen || SameFileName(pathsBefore_[i], path)) && UnixText(textsBefore_[i]) == bytes) return true;
    const TDocumentTable& docs = form->State().documents;
    for (int i = 0; i < docs.DocumentCount(); ++i)
      if ((chosen || SameFileName(docs.Record(i)->path, path)) && UnixText(docs.Record(i)->editor->Text()) == bytes)
        return true;
    return false;
  }
  // The file's BYTES and the texts of the tabs with PATH before and after the step.
  static std::string Shown(const std::string& what, const std::string& text) {
    return what + ": \"" + QString::fromStdString(text.substr(0, 160)).replace("\r", "\\r").replace("\n", "\\n").toStdString() + "\"\n";
  }
  std::string Tabs(const std::string& path, const std::string& bytes) const {
    std::string out = Shown("file", bytes);
    for (size_t i = 0; i < pathsBefore_.size(); ++i)
      if (SameFileName(pathsBefore_[i], path)) out += Shown("tab " + std::to_string(i) + " before", textsBefore_[i]);
    const TDocumentTable& docs = form->State().documents;
    for (int i = 0; i < docs.DocumentCount(); ++i)
      if (SameFileName(docs.Record(i)->path, path)) out += Shown("tab " + std::to_string(i) + " after", docs.Record(i)->editor->Text());
    return out + Asked();
  }
  // The questions of the step.
  std::string Asked() const {
    std::string out;
    for (const std::string& q : monkeyPrompter_.asked) out += "\nasked " + q;
    return out;
  }
  // Whether BYTES are what the pane shown held when it was saved.
  bool SavedPane(const std::string& bytes) const { return Plain(bytes) == Plain(paneAtSave_); }
  std::string OutputText() const {
    QWidget* page = PagesShown()->currentWidget();
    if (auto* pane = page->findChild<TVizodiViduWidget*>()) return pane->Control().Text();
    if (auto* mail = page->findChild<QTextEdit*>()) return mail->toPlainText().toStdString();
    return {};
  }
  // The tabs by their file names (* the main script, > the active one) and the arguments.
  std::string Situation() const {
    if (!form) return "no window";
    const TDocumentTable& docs = form->State().documents;
    std::string out;
    for (int i = 0; i < docs.DocumentCount(); ++i) {
      const std::string name = fs::path(docs.Record(i)->path).filename().string();
      out += std::string(i == docs.mainScriptDocument ? "*" : "") + (i == docs.activeDocument ? ">" : "") +
             (name.empty() ? "untitled" : name) + " ";
    }
    return out + "main " + fs::path(MainKey()).filename().string() + ", args \"" + form->State().project.scriptArguments + "\"";
  }
  std::string MainKey() const { return form ? form->State().project.mainScriptPath : std::string(); }

  void Fail(const std::string& what) {
    if (failure_.empty()) failure_ = what;
  }

  void Check(const TStep& s) {
    if (!RunUntil([] { return QApplication::activeModalWidget() == nullptr; }, std::chrono::seconds(5)))
      Fail("a modal dialog was left open: " + QApplication::activeModalWidget()->windowTitle().toStdString());
    if (!form) return Fail("the window is gone");
    const TDocumentTable& docs = form->State().documents;
    for (int i = 0; i < docs.DocumentCount(); ++i)
      if (!docs.Record(i)->path.empty()) scripts_.insert(docs.Record(i)->path);
    CheckFiles(s);
    CheckKeys(s);
    CheckProject();
    CheckActiveWindow();
    CheckLines();
    CheckScreen();
  }

  // With no dialog or tool window open, the main window has the keys.
  void CheckActiveWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      const Qt::WindowType type = w->windowType();
      const bool dialog = type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
      if (w != form.get() && w->isVisible() && dialog && !w->testAttribute(Qt::WA_DontShowOnScreen)) return;
    }
    QWidget* active = QApplication::activeWindow();
    if (active != form.get())
      Fail("no dialog is open, yet " + std::string(active ? active->metaObject()->className() : "no window") +
           " has the keys, not the main window");
  }

  // The editor of the page shown shows what it holds.
  void CheckScreen() {
    auto* editor = PagesShown()->currentWidget()->findChild<TVizodiViduWidget*>();
    if (!editor || !editor->isVisible()) return;
    const std::string differs =
        ScreenDiffers(*editor, "monkey-seed" + std::to_string(seed_) + "-step" + std::to_string(step_), *highlighters_);
    if (!differs.empty()) Fail(editor->objectName().toStdString() + " does not show what it holds: " + differs);
  }

  void CheckFiles(const TStep& s) {
    std::map<std::string, std::string> now = Files();
    for (const auto& [path, bytes] : now) {
      const auto before = snapshot_.find(path);
      if (before != snapshot_.end() && before->second == bytes) continue;
      const std::string name = fs::path(path).filename().string();
      if (IsScript(path)) {
        if (s.outputSave && std::find(savedTo_.begin(), savedTo_.end(), path) == savedTo_.end())
          Fail("Save on an output page wrote the script " + name);
        else if (!s.saves)
          Fail("script " + name + " changed without a save");
        else if (!SavedText(path, bytes))
          Fail("script " + name + " does not hold the text of its tab after the save\n" + Tabs(path, bytes));
        if (s.outputSave && !SavedPane(bytes))
          Fail(name + ", saved from an output page, does not hold the page's text");
      } else if (EndsWith(name, ".qmp") || (name.size() > 3 && name[name.size() - 3] == '.' && name[name.size() - 2] == 'm')) {
        // A project file or a mail beside it: its content is the project's check.
      } else if (s.outputSave && std::find(savedTo_.begin(), savedTo_.end(), path) != savedTo_.end()) {
        if (!SavedPane(bytes))
          Fail(name + ", saved from an output page, does not hold the page's text\n" + Shown("file", bytes) +
               Shown("page at the save", paneAtSave_) + Shown("page now", OutputText()));
      } else {
        Fail("file " + name + " appeared or changed unasked");
      }
    }
    for (const auto& [path, bytes] : snapshot_)
      if (!now.count(path)) Fail("file " + fs::path(path).filename().string() + " was removed");
    snapshot_ = std::move(now);
  }

  void CheckKeys(const TStep& s) {
    if (!s.keysOnOutput) return;
    const TDocumentTable& docs = form->State().documents;
    for (int i = 0; i < docs.DocumentCount() && i < static_cast<int>(textsBefore_.size()); ++i)
      if (docs.Record(i)->editor->Text() != textsBefore_[i])
        return Fail("keys on " + PagesShown()->currentWidget()->objectName().toStdString() + " changed the script of tab " +
                    std::to_string(i));
    if (InScriptEditor(QApplication::focusWidget()))
      Fail("keys on " + PagesShown()->currentWidget()->objectName().toStdString() + " moved the focus into a script editor");
  }

  void CheckProject() {
    const TIdeState& st = form->State();
    const TDocumentTable& docs = st.documents;
    if (!st.project.filePath.empty())
      for (int i = 0; i < docs.DocumentCount(); ++i)
        if (SameFileName(docs.Record(i)->path, st.project.filePath))
          return Fail("the project file is the open script " + fs::path(st.project.filePath).filename().string());
    const std::string main = st.project.mainScriptPath;
    // A main script saved under a new name takes its project along, in the order of the saves
    // (a Save As, the Yes of a close, each main script in turn as the window exits), also
    // when the name is that of another script (the project of that file is replaced with it).
    std::set<std::string> moved;
    for (const TMainSave& save : mainSavedAs_) {
      if (save.to == save.from) continue;
      argsOf_.erase(save.from);
      projectOf_.erase(save.from);
      argsOf_[save.to] = save.arguments;
      projectOf_.erase(save.to);
      moved.insert(save.to);
    }
    // Any other script saved under a chosen name starts afresh in the model.
    for (const std::string& path : savedTo_)
      if (path != main && path != mainBefore_ && !moved.count(path)) {
        argsOf_.erase(path);
        projectOf_.erase(path);
      }
    // An untitled main script has no project to keep (New starts it afresh): it is only
    // carried along by a Save As.
    argsOf_.erase("");
    if (main.empty()) {
      argsOf_[""] = st.project.scriptArguments;
    } else if (argsOf_.count(main)) {
      if (st.project.scriptArguments != argsOf_[main])
        return Fail("the project of " + fs::path(main).filename().string() + " came back with arguments \"" +
                    st.project.scriptArguments + "\", not \"" + argsOf_[main] + "\"" + Asked());
    } else {
      argsOf_[main] = st.project.scriptArguments;
    }
    if (!main.empty()) projectOf_[main] = st.project.filePath;
    for (const auto& [script, args] : argsOf_) {
      if (script.empty() || script == main || !projectOf_.count(script)) continue;
      const std::string project = projectOf_[script];
      const std::string saved = fs::exists(project) ? TProfileFile(project).ReadString("Settings", "args", "", 300) : "";
      if (saved != args)
        return Fail("the project of " + fs::path(script).filename().string() + " was not saved when it stopped being the main script: " +
                    fs::path(project).filename().string() + (fs::exists(project) ? "" : " (missing)") + " has args \"" + saved +
                    "\", not \"" + args + "\"" + Asked());
    }
  }

  unsigned seed_;
  std::mt19937 random_;
  TMonkeyPrompter monkeyPrompter_;
  int step_ = 0;
  std::string failure_;
  std::deque<std::string> log_;
  std::set<std::string> scripts_;                 // every path that held a script
  std::map<std::string, std::string> snapshot_;   // the work folder after the last step
  std::vector<std::string> textsBefore_, pathsBefore_;
  std::string mainBefore_;
  bool outputSaving_ = false;
  const char* dialogOfStep_ = nullptr;            // the class of the dialog a step opens: no fault
  bool stepAnswers_ = false;                      // the step answers it (else it is closed at once)
  std::vector<std::string> savedTo_;              // paths the save dialogs answered this step
  std::string paneAtSave_;                        // the output pane's text when its save dialog answered
  struct TMainSave {
    std::string from, to, arguments;
  };
  std::vector<TMainSave> mainSavedAs_;            // of them, those of a main script, in order
  std::map<std::string, std::string> argsOf_;     // each main script's arguments, as set
  std::map<std::string, std::string> projectOf_;  // each main script's project file
  std::unique_ptr<screen_check::THighlighterCopies> highlighters_;  // of this window's highlighters
};

class MonkeySeed : public ::testing::TestWithParam<unsigned> {};

TEST_P(MonkeySeed, InvariantsHoldAfterEveryStep) { UserPathMonkey(GetParam()).Run(StepsWanted()); }

INSTANTIATE_TEST_SUITE_P(UserPath, MonkeySeed, ::testing::ValuesIn(kSeeds));

TEST(UserPathMonkeyByHand, SeedFromTheEnvironment) {
  const char* seed = std::getenv("QM_MONKEY_SEED");
  if (!seed || !*seed) GTEST_SKIP() << "QM_MONKEY_SEED is not set";
  UserPathMonkey(static_cast<unsigned>(std::strtoul(seed, nullptr, 10))).Run(StepsWanted());
}
}  // namespace
