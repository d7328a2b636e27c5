#pragma once
// "Evaluate/Modify/Add Watch": evaluates an expression in the paused script, sets a new
// value, dumps an array or hash and adds watches. The requests and their answers go through
// TEvaluation.
#include <QDialog>

#include <optional>
#include <string>

class QLabel;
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
  QPushButton* Button1;  // "&Evaluate"
  QPushButton* Button2;  // "&Set New Value"
  QPushButton* Button5;  // "&Add Watch"
  QPushButton* Button6;  // "&Dump"
  QPushButton* Button3;  // "&Close"
  QPushButton* Button4;  // "&Help"

  void FormShow();
  void FormHide();
  void Button1Click();
  void Button2Click();
  void Button5Click();
  void Button6Click();
  void ButtonCloseArrayClick();
  void EditExprChange();
  void Button4Click();

  // The array view: shows TEXT (a dump or a long value) with its close button; the window
  // takes the array view's size and, once recorded, its place.
  void ShowArray(const std::string& text);
  std::string ArrayText();
  bool ArrayShown() const;
  QSize NormalSize() const { return normalSize_; }
  QSize ArraySize() const { return arraySize_; }

  std::string Expr() const;
  std::string Val() const;
  void SetVal(const std::string& value);
  std::string NewValue() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void HideArray();
  TEvaluation& eval_;
  THelpService& help_;
  void RecordArrayGeometry();
  // The window's size without the array view (recorded at the first show) and with it (700
  // by 400 and its place unknown until the user has had it).
  QSize normalSize_{-1, -1};
  QSize arraySize_{700, 400};
  std::optional<QPoint> arrayPos_;  // on any screen, left of the first one too
  bool dump_ = false;
};
