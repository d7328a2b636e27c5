// quillmate: the Perl IDE.
#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include "ide/ui/main_window/main_form.h"
#include "ide/ui/main_window/splash_form.h"
#include "platform/help_service.h"
#include "platform/paths.h"
#include "platform/ui/qt_launcher.h"
#include "platform/ui/qt_prompter.h"

namespace {
// Until the help window is there, help requests show nothing.
class TNoHelp : public THelpService {
 public:
  void ShowContext(int) override {}
  void ShowContents() override {}
  void ShowKeywordIndex() override {}
  void ShowFaq() override {}
  void ShowPerlFunction(const std::string&) override {}
  void ShowPerlFunctionReference() override {}
  void ShowPerlPage(const std::string&) override {}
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
  auto* splash = new TForm5;
  splash->show();
  app.processEvents();

  TQtPrompter prompter;
  TQtLauncher launcher;
  TNoHelp help;
  TMainFormServices services;
  services.prompter = &prompter;
  services.launcher = &launcher;
  services.help = &help;
  services.settingsPath = SettingsFilePath();
  services.registryPath = RegistryFilePath();
  services.commandLine = commandLine;
  TMainForm* form = nullptr;
  services.printDialog = [&form](QPrinter& printer) {
    QPrintDialog dialog(&printer, form);
    return dialog.exec() == QDialog::Accepted;
  };
  TMainForm mainForm(std::move(services), splash);
  form = &mainForm;
  // The splash stays up for a second with the event loop running.
  QTimer::singleShot(1000, &mainForm, [&mainForm] { mainForm.show(); });
  return app.exec();
}
