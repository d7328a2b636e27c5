#include "ide/ui/bracket_hint.h"

#include <QMouseEvent>

#include "editor/ui/vizodi_vidu_widget.h"
#include "ide/ui/edit_components.h"
#include "ide/ui/hint_label.h"

namespace {
constexpr int kRestDistance = 10;   // pixels the mouse may move and still rest
constexpr int kRestMs = 300;        // stillness that counts as a rest
constexpr int kHintWidth = 250;     // the panel's text is measured in this width
constexpr int kHintRight = 30;      // the panel stands this far right of the mouse
constexpr size_t kTokenMax = 299;

bool IsBrace(char c) { return c == '{' || c == '}'; }
}  // namespace

TBracketHint::TBracketHint(TEditComponents& components, QWidget* panelParent, std::function<bool()> enabled,
                           QObject* parent)
    : QObject(parent), components_(components), enabled_(std::move(enabled)) {
  panel_ = NewHintLabel(panelParent);
  panel_->setObjectName("HintPanel");
  rest_.setSingleShot(true);
  rest_.setInterval(kRestMs);
  connect(&rest_, &QTimer::timeout, this, [this] {
    if (restEditor_) Look(*restEditor_, last_);
  });
}

TBracketHint::~TBracketHint() { delete panel_.data(); }

void TBracketHint::Attach(TVizodiViduWidget& editor) {
  editor.viewport()->setMouseTracking(true);
  editor.viewport()->installEventFilter(this);
}

bool TBracketHint::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    auto* viewport = qobject_cast<QWidget*>(watched);
    auto* editor = viewport ? qobject_cast<TVizodiViduWidget*>(viewport->parentWidget()) : nullptr;
    auto* move = static_cast<QMouseEvent*>(event);
    if (editor && move->buttons() == Qt::NoButton) MouseMove(*editor, move->position().toPoint());
  }
  return false;
}

void TBracketHint::MouseMove(TVizodiViduWidget& editor, QPoint point) {
  components_.BracketBarsDrawn = 0;
  if (std::abs(point.x() - last_.x()) > kRestDistance || std::abs(point.y() - last_.y()) > kRestDistance) {
    last_ = point;
    restEditor_ = &editor;
    rest_.start();
    return;
  }
  Look(editor, point);
}

void TBracketHint::RemoveMarks(TVizodiViduWidget& editor) {
  TVizodiVidu& c = editor.Control();
  if (hoverMark_) c.RemoveMark(hoverMark_);
  if (components_.BracketMark) c.RemoveMark(components_.BracketMark);
  hoverMark_ = 0;
  components_.BracketMark = 0;
}

// Steps 3 to 5 of the hint: the bracket under the mouse, its partner, and the panel.
void TBracketHint::Look(TVizodiViduWidget& editor, QPoint point) {
  rest_.stop();
  if (!enabled_ || !enabled_()) return;
  components_.BracketBarsDrawn = 0;
  TVizodiVidu& c = editor.Control();
  RemoveMarks(editor);
  const int32_t index = c.CharIndexAtPos({point.x(), point.y()});
  int32_t start = 0;
  std::string token;
  if (index >= 0) c.TokenTextAtPos(index, start, token);
  if (token.size() > kTokenMax) token.resize(kTokenMax);
  const size_t brace = token.find_first_of("{}");
  if (brace == std::string::npos || index < 0 || !IsBrace(c.CharAt(index))) {
    editor.viewport()->update();
    Hide();
    return;
  }
  const char bracket = IsBrace(token[0]) ? token[0] : token[brace];
  hoverMark_ = c.AddMark(index, 1, 0);
  components_.MatchBracket(1, bracket, index, 0);
  // At once: the bars drawn tell whether the partner is on screen.
  editor.PaintBackBuffer();
  editor.viewport()->update();
  if (components_.BracketBarsDrawn > 1 || components_.BracketMismatch || panel_->isVisible()) return;
  int32_t row = 0, column = 0, endRow = 0, endColumn = 0;
  if (!c.GetMarkExtents(components_.BracketMark, row, column, endRow, endColumn)) return;
  ShowPanel(editor, point, row);
  components_.BracketJumpTarget = index + 1;
}

void TBracketHint::ShowPanel(TVizodiViduWidget& editor, QPoint point, int32_t line) {
  const QString text = QString("Press Ctrl + [ to jump to \nmatching bracket at line %1.").arg(line);
  panel_->setText(text);
  const QRect measured = panel_->fontMetrics().boundingRect(QRect(0, 0, kHintWidth, 100000),
                                                            Qt::TextWordWrap | Qt::AlignLeft, text);
  const int frame = 2 * panel_->frameWidth();
  panel_->resize(measured.width() + 5 + frame, measured.height() + 5 + frame);
  QWidget* parent = panel_->parentWidget();
  const QPoint at = parent ? parent->mapFrom(editor.window(), editor.viewport()->mapTo(editor.window(), point)) : point;
  panel_->move(at.x() + kHintRight, at.y());
  panel_->show();
  panel_->raise();
}

void TBracketHint::Hide() {
  if (panel_) panel_->hide();
  components_.BracketJumpTarget = 0;
}
