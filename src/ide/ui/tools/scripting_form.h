#pragma once
// "Editor Script Manager": edits, saves, deletes and runs the editor scripts of the install
// folder's "Editor Scripts" folder and puts up to fifteen of them on the Editor-scripts menu
// (the main window's items s1 to s15) with an optional shortcut.
#include <QDialog>

#include "ide/tools/editor_script.h"
#include "ide/ui/tools/tools_host.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TSM_HotKey;
class TVizodiViduWidget;

inline constexpr int kScriptingHelpContext = 1028;

class TFormScripting : public QDialog {
  Q_OBJECT

 public:
  TFormScripting(TToolsContext context, QWidget* parent = nullptr);
  ~TFormScripting() override;

  // Tools > Editor-scripts > "Script Manager...": the manager, modally; then the active
  // editor gets the focus unless a page that is not a script is active.
  void ScriptManagerClick();
  // s1 to s15: runs the menu script whose menu text is CAPTION, leaving the manager as it was.
  void RunMenuScript(const std::string& caption);
  // Hands the window its Editor-scripts menu (s1 to s15) as `edscripts` gives it.
  void BuildScriptMenu();
  // The shutdown asks about unsaved work when this is true.
  bool EditCodeModified() const;

  std::string ScriptsFolder() const;

  QListWidget* ScriptFiles;
  QLineEdit* EditName;
  QCheckBox* CheckBoxAddMenu;
  QLineEdit* EditMenu;
  TSM_HotKey* ScriptHotKey;
  TVizodiViduWidget* EditCode;
  QPushButton* ButtonRun;
  QPushButton* ButtonNew;
  QPushButton* ButtonSave;
  QPushButton* ButtonDelete;
  QPushButton* ButtonCancel;
  QPushButton* ButtonHelp;
  QLabel* RunLabel;
  QWidget* PanelErrors;
  QListWidget* ListBoxErrors;

  void ButtonRunClick();
  void ButtonNewClick();
  // Save; false when it was refused or failed.
  bool ButtonSaveClick();
  void ButtonDeleteClick();
  // The list's current row, chosen by a click or a key: that script is shown (after the
  // question about an unsaved edit); the list goes back to the shown one when it is not.
  void ScriptFilesClick();
  // Escape, Close and the title bar's close ask about an unsaved edit first.
  void reject() override;
  void ListBoxErrorsDblClick(int row);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool AskSaveChanges();
  void ResetToNew();
  void RefreshFileList();
  bool LoadScript(const std::string& fileName);
  // The list's current row made the shown script's, or none for a script with no file.
  void ShowShownRow();
  void RunScript();
  std::string HotKeyText() const;
  void SetHotKeyText(const std::string& text);
  void ShowErrors(const std::vector<std::string>& lines);

  TToolsContext ctx_;
  TEdScriptRunFile lastRun_;
  int suppressMenuTick_ = 0;
  std::string shownFile_;  // the file of the script shown; empty for one not saved yet
  bool followPending_ = false;
};
