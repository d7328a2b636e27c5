#pragma once
// quilledit's window in a temporary folder: its own settings file (`main dir` set there, so
// nothing is seeded elsewhere) and registry store, dialogs answered by a scripted prompter,
// help recorded, printing to a PDF file.
#include <QApplication>
#include <QPrinter>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/ui/input_events.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "editwin/ui/edit_window.h"
#include "platform/help_service.h"
#include "platform/scripted_prompter.h"
#include "platform/ui/text_codec.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

class EditWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.Set("XDG_STATE_HOME", dir.file("state"));
    ini = dir.file("quillmate2.ini");
    registry = dir.file("registry.reg");
    install = dir.file("install") + "/";
    std::filesystem::create_directories(install);
    dir.write("quillmate2.ini", "[Settings]\nmain dir=" + install + "\n");
  }

  // Adds LINE ("key=value") to section Settings.
  void Setting(const std::string& line) {
    dir.write("quillmate2.ini", dir.read("quillmate2.ini") + line + "\n");
  }

  // Opens the window on PATH and shows it (the first show loads the file).
  TEditWindow& Open(const std::string& path = {}) {
    TEditWindowServices s;
    s.prompter = &prompter;
    s.help = &help;
    s.settingsPath = ini;
    s.registryPath = registry;
    s.path = path;
    s.printDialog = [this](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdf));
      return printOk;
    };
    window = std::make_unique<TEditWindow>(std::move(s));
    window->show();
    QApplication::processEvents();
    return *window;
  }

  TVizodiVidu& Control() { return window->Editor()->Control(); }
  std::string Text() { return Control().Text(); }
  std::string Caption() { return EncodeText(window->windowTitle()); }
  // Types TEXT (letters, digits, blanks, ";") into the editor as keys.
  void Type(const std::string& text) {
    Focus(*window->Editor());
    SendText(*window->Editor(), QString::fromLatin1(text));
  }
  // Puts TEXT in place of the selection, as one edit.
  void Insert(const std::string& text) { Control().SetSelText(text); }

  TempDir dir;
  ScopedEnv env;
  std::string ini, registry, install;
  std::string pdf = dir.file("print.pdf");
  bool printOk = true;
  TScriptedPrompter prompter;
  TRecordingHelpService help;
  std::unique_ptr<TEditWindow> window;
};
