#pragma once
// The CGI wizard: five pages on which the user picks the HTML form of a CGI script, sets a
// validation rule per field, designs a log record, composes up to five mails and chooses
// the answer page; Finish writes the script into the main script's editor. The window lives
// as long as the main window, so its controls keep their values between openings; the
// project of the main script holds them (LoadProject, SaveProject).
#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "cgi/generator/page2_transfer.h"
#include "cgi/generator/template_references_lacking.h"
#include "cgi/ui/cgi_wizard_host.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TFormEmail;

class TCgiWizardForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMails = 5;

  explicit TCgiWizardForm(TCgiWizardServices services, QWidget* parent = nullptr);
  ~TCgiWizardForm() override;

  // ---- Pages and the bottom panel
  QTabWidget* Pages = nullptr;
  QWidget *ReadFormPage = nullptr, *ValidatePage = nullptr, *TextFilePage = nullptr, *EmailPage = nullptr,
          *HtmlPage = nullptr;  // in page order 1 to 5
  QPushButton *ButtonFinish = nullptr, *ButtonNext = nullptr, *ButtonPrev = nullptr, *ButtonHelp = nullptr,
              *ButtonCancel = nullptr;
  // ---- Page 1
  QPushButton* ButtonSelectForm = nullptr;
  QLineEdit* FormEdit = nullptr;
  QPushButton *ButtonViewForm = nullptr, *ButtonEditForm = nullptr;
  QGroupBox* RadioGroupParse = nullptr;
  QListWidget* ListBoxInputs = nullptr;
  QLineEdit* EditComment = nullptr;
  // ---- Page 2
  QComboBox* ComboField = nullptr;
  QRadioButton *RadioNone = nullptr, *RadioNonBlank = nullptr, *RadioEmail = nullptr, *RadioNumber = nullptr,
               *RadioPW = nullptr;
  QLineEdit *EditMin = nullptr, *EditMax = nullptr, *EditPW = nullptr;
  QCheckBox* CheckLength = nullptr;
  QLineEdit *EditLength = nullptr, *EditMaxLength = nullptr;
  QCheckBox* CheckBoxBlankOK = nullptr;
  QLineEdit* EditErrorMsg = nullptr;
  QLineEdit* ErrorHTMLEdit = nullptr;
  QPushButton *ButtonErrorHTML = nullptr, *ButtonErrorView = nullptr, *ButtonErrorEdit = nullptr;
  // ---- Page 3
  QCheckBox* CheckWriteLog = nullptr;
  QLineEdit* EditLogFile = nullptr;
  QCheckBox* CheckReplaceNewLines = nullptr;
  QLineEdit* EditNewLineChar = nullptr;
  QRadioButton *RadioTab = nullptr, *RadioComma = nullptr;
  QLineEdit* EditRecordFormat = nullptr;
  QListWidget* ListBoxRecordFields = nullptr;
  QPushButton *ButtonAddField = nullptr, *ButtonAddAll = nullptr, *ButtonAddDateTime = nullptr;
  // ---- Page 4
  std::array<QPushButton*, kMails> ButtonMail{};  // ButtonMail1 ... ButtonMail5
  std::array<QCheckBox*, kMails> CheckBoxMail{};
  std::array<QLabel*, kMails> LabelMail{};
  // ---- Page 5
  QRadioButton *RadioDynamic = nullptr, *RadioRedirect = nullptr;
  QLineEdit* EditRedirect = nullptr;
  QLineEdit* EditHTMLOutput = nullptr;
  QPushButton *ButtonHtmlOutput = nullptr, *ButtonViewOutput = nullptr, *ButtonEditHtml = nullptr;

  TFormEmail& MailForm() { return *mailForm_; }

  // ---- Handlers
  void ButtonSelectFormClick();
  void ButtonViewFormClick();
  void ButtonEditFormClick();
  void ListBoxInputsClick();
  void ComboFieldChange();
  void RadioNoneClick();
  void RadioNonBlankClick();
  void RadioEmailClick();
  void RadioNumberClick();
  void RadioPWClick();
  void CheckLengthClick();
  void ButtonErrorHTMLClick();
  void ButtonErrorViewClick();
  void ButtonErrorEditClick();
  void ButtonAddFieldClick();  // Add Field to Record
  void ButtonAddAllClick();  // Add All
  void ButtonAddDateTimeClick();  // Add Date/Time
  void ButtonMailClick(int n);    // ButtonMail1Click ... ButtonMail5Click (N 1 to 5)
  void CheckBoxMailClick(int n);  // CheckBoxMail1Click ... CheckBoxMail5Click
  void ButtonHtmlOutputClick();
  void ButtonViewOutputClick();
  void ButtonEditHtmlClick();
  void ButtonPrevClick();
  void ButtonNextClick();
  void ButtonHelpClick();
  void ButtonFinishClick();

  // Parses the HTML form at PATH into the field table and the three lists, and makes it the
  // form of page 1. When it lacks fields whose rules or comments the user set, the user is
  // asked first, and a Cancel leaves everything as it was. The selected field and the
  // comment field are forgotten and page 2 starts empty, so nothing of the old form is stored
  // into a record of the new one. The log record and the texts naming fields the new form
  // lacks are named. Returns whether the form was read.
  bool ParseHtmlForm(const std::string& path);
  // The page-2 transfer between the controls and the selected field's record.
  void StorePageValues();
  void ShowFieldRule();

  // The project's values into the controls (lists, rule page and mail page from the tables),
  // forgetting the selected and the comment field; and the controls back into the project.
  void LoadProject();
  void SaveProject();
  // Before the window is shown: when the field table was refilled since the window last
  // looked (a project load), the project is shown afresh.
  void Refresh();

  // The perlName of the field page 2 shows ("" for none) and of the comment field.
  const std::string& SelectedField() const { return selectedField_; }
  const std::string& CommentField() const { return commentField_; }
  // The help context of the page shown.
  int HelpContext() const;

  // How the mail dialog is shown; tests answer it here.
  std::function<int(QDialog&)> onModal;

 signals:
  // Finish wrote a new script into the main script's editor.
  void ScriptGenerated();

 protected:
  void done(int result) override;
  // Each time it opens, the wizard stands in the middle of the screen.
  void showEvent(QShowEvent* event) override;

 private:
  void BuildReadFormPage();
  void BuildValidatePage();
  void BuildTextFilePage();
  void BuildEmailPage();
  void BuildHtmlPage();
  void BuildBottom();
  void PageShown(int index);
  void ClearRulePage();
  void ForgetFields();
  void FillFieldLists();
  void ShowMailPage();
  void StoreComment();
  // The pages and mails that name fields of the table which FRESH, the form about to be read, lacks.
  std::vector<TTemplateLack> TemplateLacks(const TFormFieldTable& fresh) const;
  TRulePage RulePage() const;
  void SetRulePage(const TRulePage& page);
  void DefaultErrorMessage(const char* format);
  void AppendToRecord(const std::string& item);
  int ParseMethod() const;
  void SetParseMethod(int index);
  std::string ScriptFolder() const;
  std::string ChooseHtmlFile() const;
  void ViewFile(const QLineEdit* edit);
  void EditFile(const QLineEdit* edit);
  void ShowMessage(const std::string& text);
  int ShowModal(QDialog& dialog) { return onModal ? onModal(dialog) : dialog.exec(); }

  TCgiWizardServices s_;
  TFormEmail* mailForm_ = nullptr;
  QButtonGroup* parseGroup_ = nullptr;
  std::string selectedField_;  // the field whose rule page 2 shows
  int selectedPosition_ = -1;  // its entry in ComboField
  std::string commentField_;   // the field whose comment EditComment shows
  bool projectLoading_ = false;  // the mail check boxes' handlers do nothing
  int shownPage_ = 0;
  unsigned seenGeneration_ = 0;  // the field table's generation the lists show
};
