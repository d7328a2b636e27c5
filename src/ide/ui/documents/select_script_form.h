#pragma once
// The "Select Active Script" dialog: the open scripts by their tab captions; Ok (or a
// double-click) makes the chosen one the main script.
#include <QDialog>

class QListWidget;
class QPushButton;
class TDocumentCommands;

class TFormSelectScript : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSelectScript(TDocumentCommands& commands, QWidget* parent = nullptr);

  // Fills the list: the caption of every open script tab, the main script's selected.
  void FormShow();
  // Closes the dialog with OK and hands the selection to Select Active Script.
  void ButtonOkClick();
  void ScriptListDblClick() { ButtonOkClick(); }

  QListWidget* ScriptList = nullptr;
  QPushButton* ButtonOk = nullptr;  // "Ok", the default button
  QPushButton* ButtonCancel = nullptr;  // "Cancel"

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TDocumentCommands& commands_;
};
