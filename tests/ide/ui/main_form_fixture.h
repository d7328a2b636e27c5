#pragma once
// A main window on temporary settings and install folders, with a scripted prompter, a
// recording launcher and a recording help service.
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QPrinter>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ide/ui/main_window/main_form.h"
#include "platform/help_service.h"
#include "platform/recording_launcher.h"
#include "platform/scripted_prompter.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

// Processes events until DONE says so; false when the patience ran out first.
inline bool RunUntil(const std::function<bool()>& done, int patienceMs = 20000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > patienceMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

class MainFormFixture {
 public:
  MainFormFixture() {
    env.Set("QUILLMATE_INI", dir.file("config/quillmate2.ini"))
        .Set("XDG_CONFIG_HOME", dir.file("config"))
        .Set("XDG_DATA_HOME", dir.file("data"));
    std::filesystem::create_directories(dir.path() / "config");
    std::filesystem::create_directories(dir.path() / "inst");
    install = dir.file("inst") + "/";
  }
  ~MainFormFixture() {
    // A test's edits that it did not save go unasked at its end.
    if (form)
      for (int i = 0; i < kMaxDocuments; ++i) form->RichEdit(i)->SetModified(false);
    Close();
  }

  std::string IniPath() const { return dir.file("config/quillmate2.ini"); }
  std::string Ini() const { return dir.read("config/quillmate2.ini"); }
  // A settings file naming the install folder, with EXTRA lines in section Settings. By
  // default the debugger commands keep the keys the menus are built with (keyboard style 0).
  void WriteIni(const std::string& extra = "tutor=1\nkeymap=0\n") {
    dir.write("config/quillmate2.ini", "[Settings]\nmain dir=" + install + "\n" + extra);
  }

  TMainForm& Start(const std::string& commandLine = "") {
    TMainFormServices services;
    services.prompter = &prompter;
    services.launcher = &launcher;
    services.help = &help;
    services.settingsPath = IniPath();
    services.registryPath = dir.file("config/registry.reg");
    services.commandLine = commandLine;
    services.printDialog = [this](QPrinter& printer) {
      TFileDialogRequest request;
      request.Title = "Print";
      std::optional<std::string> path = prompter.SaveFile(request);
      if (!path) return false;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(*path));
      return true;
    };
    form = std::make_unique<TMainForm>(std::move(services));
    form->show();
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    return *form;
  }

  // Closes the window as the user does; true when it closed.
  bool Close() {
    if (!form) return true;
    const bool closed = form->close();
    QApplication::processEvents();
    if (closed) form.reset();
    return closed;
  }

  TempDir dir;
  ScopedEnv env;
  std::string install;
  TScriptedPrompter prompter;
  TRecordingLauncher launcher;
  TRecordingHelpService help;
  std::unique_ptr<TMainForm> form;
};
