#pragma once
// A CGI wizard on real tables, a real project and settings file in a temporary folder, with a
// scripted prompter, a recording launcher and help, and a main script kept in memory.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "cgi/email_rec.h"
#include "cgi/form_field_table.h"
#include "cgi/ui/cgi_wizard_form.h"
#include "ide/fake_script_editor.h"
#include "ide/state/ide_state.h"
#include "ide/documents/project_file.h"
#include "ide/state/settings_file.h"
#include "platform/help_service.h"
#include "platform/recording_launcher.h"
#include "platform/scripted_prompter.h"
#include "support/temp_dir.h"

class MemoryMainScript : public ICgiWizardHost {
 public:
  std::string MainScriptText() override { return text; }
  void ReplaceMainScriptText(const std::string& t) override {
    text = t;
    ++replaced;
  }
  void ScriptGenerated() override { ++generated; }
  std::string text;
  int replaced = 0;
  int generated = 0;
};

class CgiWizardFixture {
 public:
  CgiWizardFixture() : settingsFile(dir.file("quillmate2.ini")) {
    for (size_t i = 0; i < sheets.size(); ++i) {
      sheetStore[i] = std::make_unique<MemoryTabSheet>(&editors[i]);
      sheets[i] = sheetStore[i].get();
    }
    state = std::make_unique<TIdeState>(sheets);
    std::filesystem::create_directories(dir.path() / "inst");
    state->SetInstallFolder(dir.file("inst") + "/");
    dir.write("inst/parse.dat", "sub GetFormInput { }\n");
    TCgiWizardServices s;
    s.state = state.get();
    s.settingsFile = &settingsFile;
    s.project = &project;
    s.fields = &fields;
    s.mails = &mails;
    s.prompter = &prompter;
    s.launcher = &launcher;
    s.help = &help;
    s.host = &script;
    wizard = std::make_unique<TForm1>(s);
  }

  // Writes a form with the text inputs NAMES and reads it in.
  void ReadForm(const std::vector<std::string>& names, const std::string& file = "form.htm") {
    std::string html = "<form>";
    for (const std::string& n : names) html += "<input name=\"" + n + "\">";
    html += "</form>";
    wizard->ParseHtmlForm(dir.write(file, html));
  }
  // Chooses ENTRY of the rule page's field list as the user does.
  void Choose(int entry) {
    wizard->ComboBox1->setCurrentIndex(entry);
    wizard->ComboBox1Change();
  }
  validate_rec& Field(const std::string& perlName) {
    int i = fields.FindFormField(perlName);
    if (i < 0) throw std::runtime_error("no field " + perlName);
    return fields.At(i);
  }
  std::string Text(const QLineEdit* e) const { return e->text().toStdString(); }
  // Loads project file PATH as opening its script does.
  void LoadProject(const std::string& path) {
    state->projectFilePath = path;
    project.Load(*state, fields, mails);
  }

  TempDir dir;
  std::array<MemoryScriptEditor, kMaxDocuments> editors;
  std::array<std::unique_ptr<MemoryTabSheet>, kMaxDocuments> sheetStore;
  std::array<ITabSheet*, kMaxDocuments> sheets{};
  std::unique_ptr<TIdeState> state;
  TSettingsFile settingsFile;
  TProject project;
  TFormFieldTable fields;
  TMailTable mails;
  TScriptedPrompter prompter;
  TRecordingLauncher launcher;
  TRecordingHelpService help;
  MemoryMainScript script;
  std::unique_ptr<TForm1> wizard;
};
