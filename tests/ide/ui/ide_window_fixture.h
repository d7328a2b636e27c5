#pragma once
// A main window on temporary settings and install folders, with a scripted prompter, a
// recording launcher and a recording help service, and what the tests that run scripts in it
// share: the installed debugger module, the count of finished runs, the recorded dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QThread>
#include <QPrinter>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "debugger/ui/form_break.h"
#include "debugger/ui/run_controller.h"
#include "editor/control/caret_control.h"
#include "ide/ui/documents/select_script_form.h"
#include "ide/ui/main_window/ide_window.h"
#include "platform/help_service.h"
#include "platform/recording_launcher.h"
#include "platform/scripted_prompter.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/run_until.h"
#include "support/widget_input.h"

class IdeWindowFixture {
 public:
  // The lines of section Settings a window starts on by default: no tutorial, and the debugger
  // commands keep the keys the menus are built with (keyboard style 0).
  static constexpr const char* kSettings = "tutor=1\nkeymap=0\n";

  IdeWindowFixture() {
    env.Set("QUILLMATE_INI", dir.file("config/quillmate2.ini"))
        .Set("XDG_CONFIG_HOME", dir.file("config"))
        .Set("XDG_DATA_HOME", dir.file("data"))
        .Set("XDG_STATE_HOME", dir.file("state"));
    std::filesystem::create_directories(dir.path() / "config");
    std::filesystem::create_directories(dir.path() / "inst");
    install = dir.file("inst") + "/";
  }
  ~IdeWindowFixture() {
    // A test's edits that it did not save go unasked at its end.
    if (form)
      for (int i = 0; i < kMaxDocuments; ++i) form->ScriptEditor(i)->SetModified(false);
    Close();
  }

  std::string IniPath() const { return dir.file("config/quillmate2.ini"); }
  std::string Ini() const { return dir.read("config/quillmate2.ini"); }
  // A settings file naming the install folder, with EXTRA lines in section Settings.
  void WriteIni(const std::string& extra = kSettings) {
    dir.write("config/quillmate2.ini", "[Settings]\nmain dir=" + install + "\n" + extra);
  }
  // The installation folder holds the debugger module's template, as an installed one does.
  void InstallDebuggerModule() {
    std::filesystem::copy_file(std::string(QM_SOURCE_DIR) + "/share/QM2DB.pm", install + "QM2DB.pm");
  }

  // The services the window is made with: this fixture's fakes and files.
  TIdeWindowServices Services(const std::string& commandLine = "") {
    TIdeWindowServices services;
    services.prompter = &prompter;
    services.launcher = &launcher;
    services.help = &help;
    services.settingsPath = IniPath();
    services.registryPath = dir.file("config/registry.reg");
    services.commandLine = commandLine;
    services.outputCeiling = outputCeiling;
    services.printDialog = [this](QPrinter& printer) {
      TFileDialogRequest request;
      request.Title = "Print";
      std::optional<std::string> path = prompter.SaveFile(request);
      if (!path) return false;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(*path));
      return true;
    };
    return services;
  }

  TIdeWindow& Start(const std::string& commandLine = "") {
    form = std::make_unique<TIdeWindow>(Services(commandLine));
    form->show();
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    // The start timer's turn (the command line's file or the last script) comes first, as it
    // does for a user: a test's own steps never race it, however late it fires.
    RunUntil([this] { return !Widget<QTimer>("StartTimer")->isActive(); });
    return *form;
  }

  // A window that runs scripts: settings with EXTRA, the debugger module installed, the ends of
  // runs counted.
  TIdeWindow& StartForRuns(const std::string& extra = kSettings) {
    WriteIni(extra);
    InstallDebuggerModule();
    Start();
    CountRuns();
    return *form;
  }
  void CountRuns() {
    QObject::connect(&form->RunController(), &TRunController::RunFinished, [this] { ++finished; });
  }
  // No dialog may block a test: each one is recorded (its title, and a message box's text) and
  // answered by ANSWER, else closed at once.
  void RecordDialogs() {
    form->onModal = [this](QDialog& d) {
      dialogs.push_back(d.windowTitle().toStdString());
      if (auto* box = qobject_cast<QMessageBox*>(&d)) dialogs.back() += ": " + box->text().toStdString();
      if (!answer) return 0;
      d.show();
      const int result = answer(d);
      d.hide();
      // As after a modal dialog closed, the window is the active one again (once the
      // dialog's own activation has come through).
      QApplication::processEvents();
      QApplication::setActiveWindow(form.get());
      return result;
    };
  }

  // The conditional-breakpoint dialog, when it comes, gets CONDITION and Set.
  void AnswerCondition(const char* condition) {
    answer = [condition](QDialog& d) {
      auto* b = qobject_cast<TFormBreak*>(&d);
      if (!b) return 0;
      b->EditCondition->setText(condition);
      b->ButtonSetClick();
      return static_cast<int>(mrOk);
    };
  }

  // Closes the window as the user does; true when it closed.
  bool Close() {
    if (!form) return true;
    const bool closed = form->close();
    QApplication::processEvents();
    if (closed) form.reset();
    return closed;
  }

  // ---- The window as the user finds it
  // The window's widget (or timer) named NAME.
  template <class T = QWidget>
  T* Widget(const char* name) const {
    T* w = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QTabWidget* Pages() const { return Widget<QTabWidget>("Pages"); }
  // The page named NAME (InputValuesPage "Input Values", OutputPage "Output: HTML/Text", ...).
  QWidget* Page(const char* name) const { return Widget(name); }
  void ShowPage(const char* name) { Pages()->setCurrentWidget(Page(name)); }
  TVizodiViduWidget* OutputPane() const { return Widget<TVizodiViduWidget>("RichEditOutput"); }
  // The image of PAGE's tab (0 main script, 1 input, 2 output, 3 mail; -1 none).
  int TabImage(QWidget* page) const {
    const QVariant v = Pages()->tabBar()->tabData(Pages()->indexOf(page));
    return v.isValid() ? v.toInt() : -1;
  }
  // Opens menu NAME as the user does: its enabling handler runs (File, Edit, the pop-up
  // menu); the other menus do nothing when they open.
  void OpenMenu(const std::string& name) {
    QMenu* menu = form->Menu(name);
    ASSERT_NE(menu, nullptr) << name;
    const TCommandRow* row = FindCommand(TCommandPlace::MainMenu, name);
    if (!row) row = FindCommand(TCommandPlace::PopupMenu, name);
    if (row && row->handler != TCommandId::None) emit menu->aboutToShow();
  }
  // Runs ACT once, as soon as WINDOW shows (a modal dialog inside the command that opens it).
  static void WhenShown(QWidget& window, std::function<void()> act) {
    auto* poll = new QTimer(&window);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, &window, [poll, &window, act = std::move(act)] {
      if (!window.isVisible()) return;
      poll->stop();
      poll->deleteLater();
      act();
    });
    poll->start();
  }
  // Clicks item NAME of the main menu: its menu opens first, the item must be enabled.
  void Click(const std::string& name) {
    QAction* a = form->MenuItem(name);
    ASSERT_NE(a, nullptr) << name;
    std::string top = name;
    while (const TCommandRow* row = FindCommand(TCommandPlace::MainMenu, top)) {
      if (row->parent.empty()) break;
      top = row->parent;
    }
    OpenMenu(top);
    ASSERT_TRUE(TIdeWindow::ItemEnabled(a)) << name;
    a->trigger();
    QApplication::processEvents();
  }

  // A left click on WIDGET (a button of a dialog, a page's button): the item's Click above
  // would hide the free one.
  static void Click(QWidget* widget) { ClickOn(widget); }

  // Select Active Script from the menu: CAPTION chosen in its list and Ok clicked. Any other
  // modal window that shows instead is closed, and the test fails.
  void SelectActive(const std::string& caption) {
    bool seen = false, chosen = false;
    QTimer::singleShot(0, form.get(), [&] {
      QWidget* modal = QApplication::activeModalWidget();
      auto* d = qobject_cast<TFormSelectScript*>(modal);
      if (!d) {
        if (modal) modal->close();
        return;
      }
      seen = true;
      const auto found = d->ScriptList->findItems(QString::fromStdString(caption), Qt::MatchExactly);
      if (found.size() != 1) return d->reject();
      d->ScriptList->setCurrentItem(found[0]);
      ClickOn(d->ButtonOk);
      chosen = true;
    });
    Click("RunSelectActiveScript");
    EXPECT_TRUE(seen) << "no Select Active Script dialog";
    EXPECT_TRUE(chosen) << caption;
  }

  TVizodiVidu& Editor(int tab = 0) { return form->ScriptEditor(tab)->Control(); }
  // The main tab holds TEXT, saved as a file of the temporary folder.
  void Script(const std::string& text) {
    dir.write("work/script.pl", text);
    std::string cr = text;
    for (char& c : cr)
      if (c == '\n') c = '\r';
    Editor().LoadText(cr);
    Editor().SetModified(false);
    form->State().documents.Record(0)->path = dir.file("work/script.pl");
    Pages()->setCurrentIndex(0);
  }
  void CaretTo(int row, int column = 1) {
    Editor().Caret().SetVisibleRow(row);
    Editor().Caret().SetVisibleColumn(column);
  }

  // KEY pressed and released in TARGET.
  static void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                      const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
  }
  // KEY typed in the main tab's editor.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QWidget* target = form->ScriptEditor(0);
    target->setFocus();
    SendKey(target, key, modifiers, text);
    QApplication::processEvents();
  }
  // KEY where the user's keys go: the focus widget of the active window (none: a failure).
  void Keys(int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no window has the keys";
    KeyTo(focus, key, modifiers, text);
    QApplication::processEvents();
  }
  // TEXT typed where the user's keys go.
  void Type(const QString& text) {
    ASSERT_NE(QApplication::focusWidget(), nullptr) << "no window has the keys";
    TypeInto(QApplication::focusWidget(), text);
    QApplication::processEvents();
  }
  // KEY typed where the focus is (the window when nothing has it).
  void FocusKey(int key, Qt::KeyboardModifiers modifiers) {
    SendKey(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), key, modifiers);
    QApplication::processEvents();
  }

  // A run is under way: its session is active or its perl still runs. Waits for a run's end
  // or stop last while it is, however slow the machine.
  bool RunUnderway() { return form->RunController().Session().RunActive() || form->RunController().PerlRunning(); }
  // Waits for the next end of a run (RunFinished).
  bool Finished() {
    const int before = finishedSeen;
    const bool ok = RunUntilWhile([&] { return finished > before; }, [&] { return RunUnderway(); });
    finishedSeen = finished;
    return ok;
  }
  // Run/Continue from the tool bar, and the end of that run.
  bool RunToEnd() {
    finishedSeen = finished;
    form->Button("RunButton")->trigger();
    return Finished();
  }
  bool PausedAt(int row) {
    return RunUntilWhile(
        [&] {
          return form->RunController().Session().Phase() == TRunPhase::Paused && Editor().LineHasGlyph(dgPausedLine, row);
        },
        [&] { return RunUnderway(); });
  }
  std::string Output() { return OutputPane()->Control().Text(); }

  TempDir dir;
  ScopedEnv env;
  std::string install;
  TScriptedPrompter prompter;
  TRecordingLauncher launcher;
  TRecordingHelpService help;
  size_t outputCeiling = 0;  // the window's default unless a test sets it before Start
  int finished = 0, finishedSeen = 0;  // ends of runs, and those Finished has seen
  std::vector<std::string> dialogs;
  std::function<int(QDialog&)> answer;
  std::unique_ptr<TIdeWindow> form;
};
