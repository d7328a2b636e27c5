#pragma once
// The document commands over ten fake editors, real files in a temporary folder, a settings
// file there, and a scripted prompter.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>

#include "cgi/mail/email_rec.h"
#include "cgi/form/form_field_table.h"
#include "ide/fake_script_editor.h"
#include "ide/documents/document_commands.h"
#include "ide/state/ide_state.h"
#include "ide/state/settings_file.h"
#include "platform/scripted_prompter.h"
#include "support/temp_dir.h"

// What the document commands run over once a fixture has made its ten sheets: the state, a
// settings file in a temporary folder, a scripted prompter, the project, fields and mails.
class DocumentCommandsRig : public ::testing::Test {
 protected:
  void Wire() {
    state = std::make_unique<TIdeState>(sheets);
    state->SetInstallFolder(dir.file("inst"));
    state->settings = DefaultSettings(state->installFolder);
    settingsFile = std::make_unique<TSettingsFile>(dir.file("quillmate2.ini"));
    commands = std::make_unique<TDocumentCommands>(TDocumentsOwner(*state, *settingsFile), prompter, hooks);
  }
  // Opens PATH as a recent item or a dropped file does: Open without its dialog.
  void OpenPath(const std::string& path) { commands->FileOpen(path); }
  TProject& project() { return state->project; }
  // The project's fields and mails, which the state keeps beside it.
  TFormFieldTable& Fields() { return state->sections.fields; }
  TMailTable& Mails() { return state->sections.mails; }

  TempDir dir;
  std::array<ITabSheet*, kMaxDocuments> sheets{};
  std::unique_ptr<TIdeState> state;
  std::unique_ptr<TSettingsFile> settingsFile;
  TScriptedPrompter prompter;
  RecordingDocumentHooks hooks;
  std::unique_ptr<TDocumentCommands> commands;
};

class DocumentFixture : public DocumentCommandsRig {
 protected:
  DocumentFixture() {
    for (size_t i = 0; i < kMaxDocuments; ++i) {
      sheetStore[i] = std::make_unique<TFakeTabSheet>(&editors[i]);
      sheets[i] = sheetStore[i].get();
    }
    Wire();
    state->documents.Sheet(0)->SetCaption("Main Script");
  }

  TDocumentTable& docs() { return state->documents; }
  MemoryScriptEditor& Ed(int tab) { return *static_cast<MemoryScriptEditor*>(docs().Record(tab)->editor); }
  std::string Caption(int tab) { return docs().Sheet(tab)->Caption(); }
  std::string Script(const std::string& name, const std::string& text = "print 1;\n") {
    std::filesystem::create_directories(std::filesystem::path(dir.file(name)).parent_path());
    return dir.write(name, text);
  }

  std::array<MemoryScriptEditor, kMaxDocuments> editors;
  std::array<std::unique_ptr<TFakeTabSheet>, kMaxDocuments> sheetStore;
};
