// qmfields: the field palette. Lists the form fields the IDE wrote to section `Fields` of the
// settings file; a double-click copies a field's Perl name for pasting into a script.
#include <QApplication>

#include "cgi/ui/field_palette_window.h"
#include "platform/paths.h"
#include "platform/ui/window_placement.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TFieldPaletteWindow window;
  window.LoadFrom(SettingsFilePath());
  // A window manager would place it; without one it would open over the IDE's menu bar.
  PlaceOverMainClientOnce(window);
  window.show();
  return app.exec();
}
