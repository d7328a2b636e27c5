#pragma once
// The run-settings windows: the module list with its per-file debug switch, the script's
// command-line arguments and PATH_INFO, and the folder the script runs in. Their values live
// in the IDE state.
#include <QDialog>
#include <QString>

#include "ide/ui/tools/tools_host.h"

class QFileSystemModel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;
class QTreeView;

inline constexpr int kModListHelpContext = 1051;
inline constexpr int kArgsHelpContext = 1025;

// "Modules/Libraries/Related Files", modeless.
class TFormModList : public QDialog {
  Q_OBJECT

 public:
  TFormModList(TToolsContext context, QWidget* parent = nullptr);

  // "View Module List".
  void ViewModuleListClick();
  // What the document commands keep up to date.
  void AddModule(const std::string& path);
  void AddOpenFile(const std::string& path, bool debugEnabled);
  void RemoveOpenFile(const std::string& path);

  QListWidget* ModuleList;
  QListWidget* OpenList;
  QToolButton* ButtonRemove;  // remove the reference
  QToolButton* ButtonOpen;  // open the file
  QToolButton* ButtonHelp;  // help

  void ButtonRemoveClick();
  void ButtonOpenClick();
  void OpenListClickCheck(QListWidgetItem* item);

 signals:
  // "Open Module/Library...": with PATH empty its open dialog, else PATH opened (the chosen
  // entry).
  void ModuleOpenWanted(const std::string& path);
  // A file's debugging was turned on or off: the run ends (Stop/Reset).
  void StopResetWanted();

 private:
  TToolsContext ctx_;
};

// "Set Arguments", modal.
class TFormArgs : public QDialog {
  Q_OBJECT

 public:
  TFormArgs(TToolsContext context, QWidget* parent = nullptr);

  QLineEdit* EditArgs;
  QLineEdit* EditPathInfo;
  QPushButton* ButtonOk;
  QPushButton* ButtonCancel;
  QPushButton* ButtonHelp;

 protected:
  void showEvent(QShowEvent* event) override;
  void accept() override;

 private:
  TToolsContext ctx_;
};

// "Set Execution Directory", modal: a folder tree (no drive list here) and the folder's path.
class TFormExecDir : public QDialog {
  Q_OBJECT

 public:
  TFormExecDir(TToolsContext context, QWidget* parent = nullptr);

  QTreeView* FolderTree;
  QLineEdit* EditDir;
  QPushButton* ButtonOk;
  QPushButton* ButtonCancel;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void accept() override;

 private:
  // Selects the folder the dialog opened on and scrolls the tree to it.
  void ShowTarget();

  TToolsContext ctx_;
  QFileSystemModel* model_;
  QString target_;  // the folder to keep in sight while the tree loads; empty once the user acts
};
