#pragma once
// "Compose Email": the dialog in which the wizard's page 4 edits one mail of the mail table
// (the table's current mail). The field references of the form are offered in the lists.
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TFormFieldTable;
struct email_rec;
class TPrompter;
class THelpService;

class TFormEmail : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 1022;

  // FIELDS: the form's fields as they stand; MESSAGE: the mail being composed.
  TFormEmail(std::function<const TFormFieldTable&()> fields, std::function<email_rec&()> message, TPrompter& prompter,
             THelpService& help, QWidget* parent = nullptr);

  QComboBox *ComboBoxTo = nullptr, *ComboBoxFrom = nullptr, *ComboBoxPriority = nullptr;
  QLabel* LabelPriority = nullptr;
  QLineEdit* EditSubject = nullptr;
  QCheckBox* CheckCondition = nullptr;
  QLineEdit* EditCondition = nullptr;
  QPlainTextEdit* RichEditBody = nullptr;
  QToolButton *CutButton = nullptr, *CopyButton = nullptr, *PasteButton = nullptr;
  QComboBox* ComboBoxFields = nullptr;
  QPushButton *ButtonOk = nullptr, *ButtonCancel = nullptr, *ButtonHelp = nullptr;  // OK, Cancel, Help

  // Fills the lists from the field table and the controls from the current mail; the caller
  // runs it before it shows the dialog.
  void FormShow();
  // OK: checks To, From and Condition in that order; stores and closes when all are there.
  void ButtonOkClick();
  void ComboBoxFieldsChange();
  void ButtonHelpClick();

 protected:
  // Each time it opens, the dialog stands in the middle of the main window.
  void showEvent(QShowEvent* event) override;

 private:
  std::function<const TFormFieldTable&()> fields_;
  std::function<email_rec&()> message_;
  TPrompter& prompter_;
  THelpService& help_;
};
