#pragma once
// The field palette: the fields the IDE left in section `Fields` of the settings file, one
// line each ("[$name] ;comment"); a double-click copies the Perl name to the clipboard.
#include <QListWidget>
#include <QWidget>
#include <string>

class TFieldPaletteWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TFieldPaletteWindow(QWidget* parent = nullptr);
  // Reads section `Fields` of the settings file SETTINGSPATH, keys "0", "1", ... in order.
  void LoadFrom(const std::string& settingsPath);
  QListWidget* List() const { return list_; }

 private:
  void CopyPerlName(QListWidgetItem* item);
  QListWidget* list_;
};
