#include "debugger/ui/form_eval.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "debugger/ui/evaluation.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "platform/help_service.h"
#include "platform/modal_result.h"
#include "platform/ui/text_codec.h"

TFormEval::TFormEval(TEvaluation& evaluation, THelpService& help, QWidget* parent)
    : QDialog(parent), eval_(evaluation), help_(help) {
  setObjectName("FormEval");
  setWindowTitle("Evaluate/Modify/Add Watch");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  EditExpr = new QLineEdit(this);
  EditExpr->setMaxLength(280);
  EditVal = new QLineEdit(this);
  EditVal->setReadOnly(true);
  EditNew = new QLineEdit(this);
  EditNew->setMaxLength(256);
  grid->addWidget(new QLabel("Variable or Expresson", this), 0, 0);
  grid->addWidget(EditExpr, 1, 0);
  grid->addWidget(new QLabel("Current Value", this), 2, 0);
  grid->addWidget(EditVal, 3, 0);
  grid->addWidget(new QLabel("New Value", this), 4, 0);
  grid->addWidget(EditNew, 5, 0);
  auto* buttons = new QVBoxLayout;
  ButtonEvaluate = new QPushButton("&Evaluate", this);
  ButtonSetValue = new QPushButton("&Set New Value", this);
  ButtonAddWatch = new QPushButton("&Add Watch", this);
  ButtonDump = new QPushButton("&Dump", this);
  ButtonClose = new QPushButton("&Close", this);
  ButtonHelp = new QPushButton("&Help", this);
  ButtonEvaluate->setDefault(true);
  for (QPushButton* b : {ButtonEvaluate, ButtonSetValue, ButtonAddWatch, ButtonDump, ButtonClose, ButtonHelp}) buttons->addWidget(b);
  buttons->addStretch();
  auto* top = new QHBoxLayout;
  grid->setColumnMinimumWidth(0, 300);
  top->addLayout(grid, 1);
  top->addLayout(buttons);
  layout->addLayout(top);
  auto* arrayRow = new QHBoxLayout;
  RichEditArray = new TVizodiViduWidget(this);
  RichEditArray->setObjectName("RichEditArray");
  RichEditArray->Control().SetReadOnly(true);
  ButtonCloseArray = new QPushButton("X", this);
  ButtonCloseArray->setFixedWidth(24);
  arrayRow->addWidget(RichEditArray, 1);
  arrayRow->addWidget(ButtonCloseArray, 0, Qt::AlignTop);
  layout->addLayout(arrayRow, 1);
  RichEditArray->hide();
  ButtonCloseArray->hide();
  connect(ButtonEvaluate, &QPushButton::clicked, this, &TFormEval::ButtonEvaluateClick);
  connect(ButtonSetValue, &QPushButton::clicked, this, &TFormEval::ButtonSetValueClick);
  connect(ButtonAddWatch, &QPushButton::clicked, this, &TFormEval::ButtonAddWatchClick);
  connect(ButtonDump, &QPushButton::clicked, this, &TFormEval::ButtonDumpClick);
  connect(ButtonClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(ButtonHelp, &QPushButton::clicked, this, &TFormEval::ButtonHelpClick);
  connect(ButtonCloseArray, &QPushButton::clicked, this, &TFormEval::ButtonCloseArrayClick);
  connect(EditExpr, &QLineEdit::textChanged, this, &TFormEval::EditExprChange);
  connect(EditNew, &QLineEdit::textChanged, this, [this] { eval_.NewValueEdited(EncodeText(EditNew->text())); });
  connect(&eval_, &TEvaluation::EvalWindowChanged, this, &TFormEval::ShowContents);
  ShowContents();
}

void TFormEval::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TFormEval::hideEvent(QHideEvent* event) {
  FormHide();
  QDialog::hideEvent(event);
}

namespace {
// A line edit shows one line: line breaks as the watch list shows them.
std::string OneLine(const std::string& value) {
  std::string shown;
  for (char c : value) {
    if (c == '\r') shown += "\\r";
    else if (c == '\n') shown += "\\n";
    else if (c == '\0') shown += "\\0";
    else shown += c;
  }
  return shown;
}

// Puts TEXT into EDIT unless it shows it already (keeping the caret), without reporting it
// as an edit.
void ShowText(QLineEdit* edit, const std::string& text) {
  const QString shown = DecodeText(text);
  if (edit->text() == shown) return;
  const QSignalBlocker quiet(edit);
  edit->setText(shown);
}
}  // namespace

void TFormEval::ShowContents() {
  const TEvalWindowContents& w = eval_.EvalWindow();
  ShowText(EditExpr, w.expr);
  ShowText(EditVal, OneLine(w.value));
  // A value wider than the field shows its start, as it is read.
  EditVal->setCursorPosition(0);
  ShowText(EditNew, w.newValue);
  if (w.arrayShown) {
    if (RichEditArray->Control().Text() != w.arrayText) {
      RichEditArray->Control().SetReadOnly(false);
      RichEditArray->Control().LoadText(w.arrayText);
      RichEditArray->Control().SetReadOnly(true);
    }
    if (RichEditArray->isHidden()) OpenArrayView();
  } else if (!RichEditArray->isHidden()) {
    CloseArrayView();
  }
  // An edit holds fewer characters than it was given: what it shows is the expression.
  if (EncodeText(EditExpr->text()) != w.expr) EditExprChange();
  if (EncodeText(EditNew->text()) != w.newValue) eval_.NewValueEdited(EncodeText(EditNew->text()));
}

// The window takes the array view's size and, once recorded, its place.
void TFormEval::OpenArrayView() {
  RichEditArray->show();
  ButtonCloseArray->show();
  resize(arraySize_);
  if (arrayPos_) move(*arrayPos_);
}

// The array view's size and place are kept for the next time; the window takes its normal
// size again.
void TFormEval::CloseArrayView() {
  RecordArrayGeometry();
  HideArray();
  if (normalSize_.width() > 0) resize(normalSize_);
}

void TFormEval::HideArray() {
  RichEditArray->hide();
  ButtonCloseArray->hide();
  // The smaller minimum now, not at the next layout pass: the normal size may be below
  // the one the array view needed.
  layout()->activate();
}

void TFormEval::RecordArrayGeometry() {
  arraySize_ = size();
  arrayPos_ = pos();
}

void TFormEval::FormShow() {
  HideArray();
  if (normalSize_.width() < 0) normalSize_ = size();
  eval_.EvalWindowShown();
  EditExpr->setFocus();
}

void TFormEval::FormHide() {
  // The array view closes (its geometry kept) and the window takes its normal size.
  eval_.EvalWindowHidden();
  if (normalSize_.width() > 0) resize(normalSize_);
}

void TFormEval::ButtonEvaluateClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  eval_.EvaluateExpression(false);
  QApplication::restoreOverrideCursor();
}

void TFormEval::ButtonSetValueClick() { eval_.SetNewValue(); }

void TFormEval::ButtonAddWatchClick() { eval_.AddWatchFromWindow(); }

void TFormEval::ButtonDumpClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  eval_.EvaluateExpression(true);
  QApplication::restoreOverrideCursor();
}

void TFormEval::ButtonCloseArrayClick() { eval_.CloseArrayView(); }

void TFormEval::EditExprChange() { eval_.ExpressionEdited(EncodeText(EditExpr->text())); }

void TFormEval::ButtonHelpClick() { help_.ShowContext(1032); }
