/*
 * Runs quilledit: reuses an existing QApplication or makes one, passes the arguments after the
 * program name to CommandLinePath, fills the window's services and runs the event loop.
 */
#include "editwin/ui/quilledit_app.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <memory>
#include <vector>

#include "editwin/command_line.h"
#include "editwin/ui/edit_window.h"
#include "platform/paths.h"

int QuilleditMain(int argc, char** argv) {
  std::unique_ptr<QApplication> ownApp;
  if (!QApplication::instance()) ownApp = std::make_unique<QApplication>(argc, argv);
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);

  TEditWindowServices services;
  services.settingsPath = SettingsFilePath();
  services.registryPath = RegistryFilePath();
  services.path = CommandLinePath(arguments);
  TEditWindow* window = nullptr;
  // The lambda captures window by reference and it is set once the form exists, so print dialogs
  // get the window as their parent.
  services.printDialog = [&window](QPrinter& printer) {
    QPrintDialog dialog(&printer, window);
    return dialog.exec() == QDialog::Accepted;
  };
  TEditWindow form(std::move(services));
  window = &form;
  form.show();
  return QApplication::exec();
}
