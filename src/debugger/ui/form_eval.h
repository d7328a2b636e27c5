#pragma once
// "Evaluate/Modify/Add Watch": evaluates an expression in the paused script, sets a new
// value, dumps an array or hash and adds watches. The window is a view of the evaluation's
// TEvalWindowContents: it shows them whenever they change and hands what the user types
// and clicks to TEvaluation; its own part is the layout and the geometry of the array view.
#include <QDialog>

#include <optional>
#include <string>

class QLineEdit;
class QPushButton;
class TEvaluation;
class THelpService;
class TVizodiViduWidget;

class TFormEval : public QDialog {
  Q_OBJECT
 public:
  TFormEval(TEvaluation& evaluation, THelpService& help, QWidget* parent = nullptr);

  QLineEdit* EditExpr;  // at most 280 characters
  QLineEdit* EditVal;   // read-only
  QLineEdit* EditNew;   // at most 256 characters
  TVizodiViduWidget* RichEditArray;
  QPushButton* ButtonCloseArray;  // "X"
  QPushButton* ButtonEvaluate;  // "&Evaluate"
  QPushButton* ButtonSetValue;  // "&Set New Value"
  QPushButton* ButtonAddWatch;  // "&Add Watch"
  QPushButton* ButtonDump;  // "&Dump"
  QPushButton* ButtonClose;  // "&Close"
  QPushButton* ButtonHelp;  // "&Help"

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void FormShow();
  void FormHide();
  void ButtonEvaluateClick();
  void ButtonSetValueClick();
  void ButtonAddWatchClick();
  void ButtonDumpClick();
  void ButtonCloseArrayClick();
  void EditExprChange();
  void ButtonHelpClick();

  // Shows the evaluation's window contents.
  void ShowContents();
  void OpenArrayView();
  void CloseArrayView();
  void HideArray();
  void RecordArrayGeometry();

  TEvaluation& eval_;
  THelpService& help_;
  // The window's size without the array view (recorded at the first show) and with it (700
  // by 400 and its place unknown until the user has had it).
  QSize normalSize_{-1, -1};
  QSize arraySize_{700, 400};
  std::optional<QPoint> arrayPos_;  // on any screen, left of the first one too
};
