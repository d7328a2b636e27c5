#pragma once
// A CGI wizard on real tables, a real project and settings file in a temporary folder (the
// document commands' fixture), with a recording launcher and help, and a main script kept in
// memory.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "cgi/ui/cgi_wizard_form.h"
#include "ide/documents/document_fixture.h"
#include "ide/ui/main_window/part_owners.h"
#include "platform/help_service.h"
#include "platform/recording_launcher.h"

class MemoryMainScript : public ICgiWizardHost {
 public:
  std::string MainScriptText() override { return text; }
  void ReplaceMainScriptText(const std::string& t) override {
    text = t;
    ++replaced;
  }
  std::string text;
  int replaced = 0;
  int generated = 0;
};

class CgiWizardFixture : public DocumentFixture {
 public:
  CgiWizardFixture() {
    std::filesystem::create_directories(dir.path() / "inst");
    dir.write("inst/parse.dat", "sub GetFormInput { }\n");
    wizard = std::make_unique<TCgiWizardForm>(Services());
    QObject::connect(wizard.get(), &TCgiWizardForm::ScriptGenerated, [this] { ++script.generated; });
  }

  // The wizard's services: this fixture's tables, files and fakes.
  TCgiWizardServices Services() {
    TCgiWizardServices s;
    s.owner = CgiWizardOwnerOf(*state, *settingsFile);
    s.prompter = &prompter;
    s.launcher = &launcher;
    s.help = &help;
    s.host = &script;
    return s;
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
    wizard->ComboField->setCurrentIndex(entry);
    wizard->ComboFieldChange();
  }
  validate_rec& Field(const std::string& perlName) {
    int i = Fields().FindFormField(perlName);
    if (i < 0) throw std::runtime_error("no field " + perlName);
    return Fields().At(i);
  }
  std::string Text(const QLineEdit* e) const { return e->text().toStdString(); }
  // Loads project file PATH as opening its script does.
  void LoadProject(const std::string& path) {
    state->project.filePath = path;
    project().Load(state->sections);
  }

  TRecordingLauncher launcher;
  TRecordingHelpService help;
  MemoryMainScript script;
  std::unique_ptr<TCgiWizardForm> wizard;
};
