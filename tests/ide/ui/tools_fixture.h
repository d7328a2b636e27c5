#pragma once
// A main window stand-in for the tool windows: one real editor, real perl, a real settings
// file and install folder in a temporary folder; dialogs answered by a scripted prompter,
// help and launches recorded.
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../fake_script_editor.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "ide/state/ide_state.h"
#include "ide/state/settings_file.h"
#include "ide/ui/main_window/part_owners.h"
#include "ide/ui/tools/help_commands.h"
#include "ide/ui/tools/perl_run.h"
#include "ide/ui/tools/regex_form.h"
#include "ide/ui/tools/run_settings_forms.h"
#include "ide/ui/tools/tool_files.h"
#include "ide/ui/tools/tools_host.h"
#include "platform/help_service.h"
#include "platform/paths.h"
#include "platform/recording_launcher.h"
#include "platform/scripted_prompter.h"
#include "support/temp_dir.h"

using FakeScriptEditor = MemoryScriptEditor;

// A sheet with an editor of its own.
struct FakeSheet : TFakeTabSheet {
  FakeSheet() : TFakeTabSheet(&ownEditor) {}
  FakeScriptEditor ownEditor;
};

class FakeToolsHost : public TToolsHost, public TToolsPages {
 public:
  TVizodiViduWidget* ActiveEditor() override { return editor; }
  bool ScriptPageActive() override { return scriptPage; }
  std::string CheckedPerlPath() override { return perl; }
  // Selects the next occurrence of TEXT after the selection, as the main window's Find Next.
  void FindNext(const std::string& text, bool matchCase) {
    finds.push_back(text + (matchCase ? " (case)" : ""));
    std::string all = editor->Control().Text(), what = text;
    if (!matchCase) {
      for (auto* s : {&all, &what})
        std::transform(s->begin(), s->end(), s->begin(), [](unsigned char c) { return std::tolower(c); });
    }
    TChRange sel = SelectionOf(editor->Control());
    size_t at = all.find(what, static_cast<size_t>(std::max(sel.Start, sel.End)));
    if (at != std::string::npos) Select(editor->Control(), static_cast<int>(at), static_cast<int>(at + what.size()));
  }
  void ShowReport(const std::string& text) override { reports.push_back(text); }
  std::vector<std::string> CommandShortcuts() override { return commandShortcuts; }
  void SetScriptMenu(const std::vector<TEdScriptMenuItem>& items) override { menu = items; }
  void AttachPerlHighlighter(TVizodiViduWidget&) override {}

  TVizodiViduWidget* editor = nullptr;
  bool scriptPage = true;
  std::string perl = FindPerl();
  std::vector<std::string> finds, reports, openedModules, commandShortcuts{"Ctrl+F", "F9"};
  int stopResets = 0, optionsShown = 0;
  std::vector<TEdScriptMenuItem> menu;  // what the Editor-scripts menu shows

  // What a tool window wants of the other parts (its signals) is recorded here.
  void Watch(TFormRegEx& form) {
    QObject::connect(&form, &TFormRegEx::FindNextWanted, [this](const std::string& text, bool matchCase) {
      FindNext(text, matchCase);
    });
  }
  void Watch(TFormModList& form) {
    QObject::connect(&form, &TFormModList::StopResetWanted, [this] { ++stopResets; });
    QObject::connect(&form, &TFormModList::ModuleOpenWanted,
                     [this](const std::string& path) { openedModules.push_back(path); });
  }
  void Watch(THelpCommands& commands) {
    QObject::connect(&commands, &THelpCommands::LocationsOptionsWanted, [this] { ++optionsShown; });
  }
};

class ToolsTest : public ::testing::Test {
 protected:
  ToolsTest() : state(Sheets()), settings(dir.file("quillmate2.ini")) {
    state.SetInstallFolder(dir.path().string() + "/install/");
    ForceDirectories(state.installFolder);
    host.editor = &editor;
    editor.resize(400, 300);
  }

  std::array<ITabSheet*, kMaxDocuments> Sheets() {
    std::array<ITabSheet*, kMaxDocuments> s{};
    for (int i = 0; i < kMaxDocuments; ++i) s[i] = &sheets[i];
    return s;
  }

  TToolsContext Context() { return {ToolsOwnerOf(state), settings, prompter, help, launcher, host, host}; }

  void SetText(const std::string& text) { editor.Control().LoadText(text); }
  std::string Text() { return editor.Control().Text(); }
  std::string Selected() {
    TChRange r = SelectionOf(editor.Control());
    return editor.Control().TextRange(std::min(r.Start, r.End), std::max(r.Start, r.End));
  }
  // Does ACT once the next modal wait on perl is under way and READY holds (both looked at
  // every few milliseconds while events are processed).
  void WhileWaiting(std::function<bool()> ready, std::function<void(TPerlRunWait&)> act) {
    auto* watch = new QTimer(&editor);
    QObject::connect(watch, &QTimer::timeout, [watch, ready = std::move(ready), act = std::move(act)] {
      TPerlRunWait* w = TPerlRunWait::Current();
      if (!w || !ready()) return;
      watch->stop();
      watch->deleteLater();
      act(*w);
    });
    watch->start(5);
  }
  // Presses the Cancel of the next modal wait once READY holds while it waits.
  void CancelNextWaitWhen(std::function<bool()> ready) {
    WhileWaiting(std::move(ready), [](TPerlRunWait& w) { w.CancelButton()->click(); });
  }

  TempDir dir;
  std::array<FakeSheet, kMaxDocuments> sheets;
  TIdeState state;
  TSettingsFile settings;
  TScriptedPrompter prompter;
  TRecordingHelpService help;
  TRecordingLauncher launcher;
  FakeToolsHost host;
  TVizodiViduWidget editor;
};
