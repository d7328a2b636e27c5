// quillmate: the Perl IDE.
#include <QApplication>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QTimer>

#include "ide/ui/main_window/ide_window.h"
#include "ide/ui/main_window/ide_window_tools.h"
#include "ide/ui/main_window/splash_form.h"
#include "platform/help_service.h"
#include "platform/paths.h"
#include "platform/ui/help_window.h"
#include "platform/ui/qt_launcher.h"
#include "platform/ui/qt_prompter.h"

namespace {
// The help window needs the install folder, which the main window finds as it is built;
// the window gets this service first and the help window behind it right after.
class TMainHelp : public THelpService {
 public:
  void Set(THelpWindow* window) { window_ = window; }
  void ShowContext(int context) override {
    if (window_) window_->ShowContext(context);
  }
  void ShowContents() override {
    if (window_) window_->ShowContents();
  }
  void ShowKeywordIndex() override {
    if (window_) window_->ShowKeywordIndex();
  }
  void ShowFaq() override {
    if (window_) window_->ShowFaq();
  }
  void ShowPerlFunction(const std::string& word) override {
    if (window_) window_->ShowPerlFunction(word);
  }
  void ShowPerlFunctionReference() override {
    if (window_) window_->ShowPerlFunctionReference();
  }
  void ShowPerlPage(const std::string& name) override {
    if (window_) window_->ShowPerlPage(name);
  }

 private:
  QPointer<THelpWindow> window_;
};
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The command line: the arguments joined by one blank.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  app.setApplicationName("Quillmate");
  auto* splash = new TSplashForm;
  splash->show();
  app.processEvents();

  TQtPrompter prompter;
  TQtLauncher launcher;
  TMainHelp help;
  TIdeWindowServices services;
  services.prompter = &prompter;
  services.launcher = &launcher;
  services.help = &help;
  services.settingsPath = SettingsFilePath();
  services.registryPath = RegistryFilePath();
  services.commandLine = commandLine;
  TIdeWindow* form = nullptr;
  services.printDialog = [&form](QPrinter& printer) {
    QPrintDialog dialog(&printer, form);
    return dialog.exec() == QDialog::Accepted;
  };
  TIdeWindow mainForm(std::move(services), splash);
  form = &mainForm;
  auto* helpWindow = new THelpWindow(mainForm.State().installFolder + "help/", &mainForm);
  helpWindow->SetKeyboardMapSource([&mainForm] { return KeyboardMapRows(mainForm); });
  helpWindow->SetWebLinkHandler([&mainForm](const std::string& target) {
    mainForm.Tools().helpCommands->OpenInBrowser(target);
  });
  help.Set(helpWindow);
  // The splash stays up for a second with the event loop running.
  QTimer::singleShot(1000, &mainForm, [&mainForm] { mainForm.show(); });
  return app.exec();
}
