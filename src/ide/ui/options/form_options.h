#pragma once
// The IDE's Options dialog: program locations, editor and debugger preferences, and the CGI
// wizard's defaults. It shows the current values when opened; "Ok" copies them into the
// settings, writes them to the settings file and applies those that act at once.
#include <QDialog>

#include "ide/ui/options/options_host.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TCustomVizodiVidu;
class TOptionsHost;
class TOptionsPages;
class TPrompter;

class TFormOptions : public QDialog {
  Q_OBJECT

 public:
  TFormOptions(TOptionsOwner owner, TPrompter& prompter, TOptionsHost& host, TOptionsPages& pages,
               QWidget* parent = nullptr);

  // Gives the debugger commands the shortcuts of keyboard STYLE (0 to 2; others change nothing).
  static void ApplyKeyMapping(int style, TOptionsHost& host);
  // The tab mode brace auto-indent works with: EDITOR's settings (those of its language) make
  // Tab type a tab character rather than go to the column of the line above.
  static void UseTabsForBraceIndent(TCustomVizodiVidu& editor);
  // Shows the dialog modally, on the Locations page when LOCATIONS.
  int Run(bool locations = false);
  // Fills the controls from the settings (what showing the dialog does).
  void FormShow();

  QTabWidget* Pages;
  QWidget *LocationsPage, *PreferencesPage, *CgiWizardPage;  // Locations, Preferences, CGI Wizard
  QLineEdit *EditPerl, *EditEditor, *EditBrowser, *EditDocs, *EditExtEditor;
  QPushButton *ButtonPerl, *ButtonEditor, *ButtonBrowser, *ButtonDocs, *ButtonExtEditor;
  QCheckBox *CheckBoxAutoLoad, *CheckBoxAutoSave;
  QComboBox* ComboBoxKeys;
  QCheckBox *CheckBoxDebug, *CheckLowPriority, *CheckBoxUnixSave, *AutoIndentBrackets, *CheckBoxMouseBrackets,
      *CheckBlockIndent, *CheckPrompting, *Checkqmpfiles, *CheckAutoOpen;
  QLineEdit* EditScriptDir;
  QRadioButton *MarginToggles, *MarginSelects;  // RadioGroupMargin
  QPushButton* ButtonEditorSettings;                         // editor settings
  QLineEdit *EditHeaderLine, *EditMailProg;
  QCheckBox* CheckBoxIntvars;
  QPushButton *ButtonOK, *ButtonCancel, *ButtonHelp;

 signals:
  // OK turned integrated debugging on or off, before the setting changes: the run ends
  // (Stop/Reset) and every open tab's cached run copy is dropped, to be made again.
  void DebuggingSwitched();

 private:
  void ButtonOKClick();
  void Browse(QLineEdit* edit, bool documentation);
  void CheckqmpfilesClick();
  int HelpContext() const;

  TOptionsOwner owner_;
  TPrompter& prompter_;
  TOptionsHost& host_;
  TOptionsPages& pages_;
  bool loading_ = false;
  QString shownEditWindow_;  // what the editor edit shows when the setting leaves it to the program
};
