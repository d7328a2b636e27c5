#include "debugger/ui/form_eval.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "debugger/ui/evaluation.h"
#include "debugger/ui/form_watch.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "platform/help_service.h"
#include "platform/modal_result.h"
#include "platform/prompter.h"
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
  Button1 = new QPushButton("&Evaluate", this);
  Button2 = new QPushButton("&Set New Value", this);
  Button5 = new QPushButton("&Add Watch", this);
  Button6 = new QPushButton("&Dump", this);
  Button3 = new QPushButton("&Close", this);
  Button4 = new QPushButton("&Help", this);
  Button1->setDefault(true);
  for (QPushButton* b : {Button1, Button2, Button5, Button6, Button3, Button4}) buttons->addWidget(b);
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
  connect(Button1, &QPushButton::clicked, this, &TFormEval::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFormEval::Button2Click);
  connect(Button5, &QPushButton::clicked, this, &TFormEval::Button5Click);
  connect(Button6, &QPushButton::clicked, this, &TFormEval::Button6Click);
  connect(Button3, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(Button4, &QPushButton::clicked, this, &TFormEval::Button4Click);
  connect(ButtonCloseArray, &QPushButton::clicked, this, &TFormEval::ButtonCloseArrayClick);
  connect(EditExpr, &QLineEdit::textChanged, this, &TFormEval::EditExprChange);
}

void TFormEval::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TFormEval::hideEvent(QHideEvent* event) {
  FormHide();
  QDialog::hideEvent(event);
}

std::string TFormEval::Expr() const { return EncodeText(EditExpr->text()); }
std::string TFormEval::Val() const { return EncodeText(EditVal->text()); }
void TFormEval::SetVal(const std::string& value) {
  // A line edit shows one line: line breaks as the watch list shows them.
  std::string shown;
  for (char c : value) {
    if (c == '\r') shown += "\\r";
    else if (c == '\n') shown += "\\n";
    else if (c == '\0') shown += "\\0";
    else shown += c;
  }
  EditVal->setText(DecodeText(shown));
}
std::string TFormEval::NewValue() const { return EncodeText(EditNew->text()); }

void TFormEval::FormShow() {
  HideArray();
  if (normalSize_.width() < 0) normalSize_ = size();
  eval_.State().arrayView = 0;
  if (!EditExpr->text().isEmpty() && EditVal->text().isEmpty()) Button1Click();
  EditExpr->setFocus();
}

void TFormEval::FormHide() {
  eval_.State().arrayView = 0;
  if (!RichEditArray->isHidden()) RecordArrayGeometry();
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

void TFormEval::ShowArray(const std::string& text) {
  RichEditArray->Control().SetReadOnly(false);
  RichEditArray->Control().LoadText(text);
  RichEditArray->Control().SetReadOnly(true);
  const bool shown = !RichEditArray->isHidden();
  RichEditArray->show();
  ButtonCloseArray->show();
  if (shown) return;
  resize(arraySize_);
  if (arrayPos_) move(*arrayPos_);
}

void TFormEval::RecordArrayGeometry() {
  arraySize_ = size();
  arrayPos_ = pos();
}

std::string TFormEval::ArrayText() { return RichEditArray->Control().Text(); }
bool TFormEval::ArrayShown() const { return !RichEditArray->isHidden(); }

void TFormEval::Button1Click() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TEvalState& s = eval_.State();
  s.valueHint = 0;
  // A shown array view closes as with its button: the window takes its normal size again.
  if (ArrayShown()) ButtonCloseArrayClick();
  s.arrayView = 0;
  s.exprBuffer = Expr();
  s.resultName = "$hgqm_eval";
  const std::string expr = s.exprBuffer;
  if (dump_ || (!expr.empty() && (expr[0] == '%' || expr[0] == '@'))) {
    s.arrayView = 1;
    ShowArray("Evaluating...");
    s.kind = dump_ ? ekDumper : ekDumpList;
  } else if (s.kind != ekEvaluateWatch) {
    s.kind = ekEvaluate;
  }
  eval_.WriteEvalRequest(false);
  QApplication::restoreOverrideCursor();
}

void TFormEval::Button2Click() {
  TEvalState& s = eval_.State();
  s.kind = ekAssign;
  s.valueHint = 0;
  s.exprBuffer = Expr();
  s.resultName = NewValue();
  eval_.WriteEvalRequest(false);
}

void TFormEval::Button5Click() {
  TEvalState& s = eval_.State();
  s.kind = ekEvaluateWatch;
  // Without an evaluation under way no answer will reset the kind: do it here, or the
  // next Evaluate would add a watch too.
  const bool evaluating = EditVal->text().isEmpty();
  if (evaluating) Button1Click();
  if (!evaluating) s.kind = ekWatch;
  if (s.arrayView) {
    eval_.Prompter().MessageBox({"Quillmate", kNoWatchOnArray, mbOKOnly, mtCustom});
    s.arrayView = 0;
    s.kind = ekWatch;
    return;
  }
  if (EditExpr->text().isEmpty()) return;
  eval_.FormWatch().AddWatch(Expr(), Val());
  s.watchesPresent = 1;
}

void TFormEval::Button6Click() {
  dump_ = true;
  Button1Click();
  dump_ = false;
}

void TFormEval::ButtonCloseArrayClick() {
  RecordArrayGeometry();
  HideArray();
  eval_.State().arrayView = 0;
  if (normalSize_.width() > 0) resize(normalSize_);
}

void TFormEval::EditExprChange() {
  if (!EditVal->text().isEmpty()) EditVal->clear();
}

void TFormEval::Button4Click() { help_.ShowContext(1032); }
