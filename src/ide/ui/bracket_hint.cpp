/*
 * Shows a hint panel with the line of the matching brace when the mouse rests on a brace whose
 * partner is off screen. Attach makes an editor's viewport send its mouse moves to eventFilter. A
 * move beyond kRestDistance restarts the single-shot rest timer, whose timeout calls Look at the
 * rest point; smaller moves call Look at once. Look has TEditComponents mark the hovered brace and
 * sets the jump target that the panel's Ctrl + [ uses; Hide resets it to 0.
 */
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
  // The panel has panelParent as its parent, not the editor, so it can stand over other widgets.
  panel_ = NewHintLabel(panelParent);
  panel_->setObjectName("HintPanel");
  rest_.setSingleShot(true);
  rest_.setInterval(kRestMs);
  // The timer fires only after kRestMs with no move beyond kRestDistance, and it then looks at
  // last_, the point where the mouse came to rest.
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
    // Moves with a button held, such as drag-selecting, are ignored. Returning false lets the
    // editor still get every event.
    if (editor && move->buttons() == Qt::NoButton) MouseMove(*editor, move->position().toPoint());
  }
  return false;
}

void TBracketHint::MouseMove(TVizodiViduWidget& editor, QPoint point) {
  // last_ changes only on a large move, so small moves are measured against the rest point. With
  // last_ at (100,50), a move to (105,52) looks at once, but a move to (112,50) restarts the
  // timer.
  if (std::abs(point.x() - last_.x()) > kRestDistance || std::abs(point.y() - last_.y()) > kRestDistance) {
    last_ = point;
    restEditor_ = &editor;
    rest_.start();
    return;
  }
  Look(editor, point);
}

// Steps 3 to 5 of the hint: the bracket under the mouse, its partner, and the panel.
void TBracketHint::Look(TVizodiViduWidget& editor, QPoint point) {
  // Stopping the timer keeps a pending rest timeout from running Look a second time.
  rest_.stop();
  if (!enabled_ || !enabled_()) return;
  TVizodiVidu& c = editor.Control();
  const int32_t index = c.CharIndexAtPos({point.x(), point.y()});
  int32_t start = 0;
  std::string token;
  if (index >= 0) c.TokenTextAtPos(index, start, token);
  if (token.size() > kTokenMax) token.resize(kTokenMax);
  const size_t brace = token.find_first_of("{}");
  // Unless the character under the mouse is a brace and the token holds one, the hover mark is
  // cleared and the panel hidden.
  if (brace == std::string::npos || index < 0 || !IsBrace(c.CharAt(index))) {
    components_.MarkHoverBracket(editor, -1, 0);
    Hide();
    return;
  }
  // The brace is the token's first character if that is a brace, else the first brace in the
  // token.
  const char bracket = IsBrace(token[0]) ? token[0] : token[brace];
  const TEditComponents::THoverBracket hover = components_.MarkHoverBracket(editor, index, bracket);
  // The panel is not shown when the partner's line is on screen or when hover.row is 0. It is also
  // not moved or refilled while it is already visible, so the jump target is set only when the
  // panel first appears.
  if (hover.row == 0 || hover.onScreen || panel_->isVisible()) return;
  ShowPanel(editor, point, hover.row);
  components_.SetBracketJumpTarget(index + 1);
}

void TBracketHint::ShowPanel(TVizodiViduWidget& editor, QPoint point, int32_t line) {
  const QString text = QString("Press Ctrl + [ to jump to \nmatching bracket at line %1.").arg(line);
  panel_->setText(text);
  // The text is word-wrapped in 250 pixels inside a very tall rectangle, so only the width limits
  // it. 5 pixels and the frame on both sides are added.
  const QRect measured = panel_->fontMetrics().boundingRect(QRect(0, 0, kHintWidth, 100000),
                                                            Qt::TextWordWrap | Qt::AlignLeft, text);
  const int frame = 2 * panel_->frameWidth();
  panel_->resize(measured.width() + 5 + frame, measured.height() + 5 + frame);
  QWidget* parent = panel_->parentWidget();
  // The point is in viewport coordinates, so it is mapped through the editor's window into the
  // panel's parent.
  const QPoint at = parent ? parent->mapFrom(editor.window(), editor.viewport()->mapTo(editor.window(), point)) : point;
  panel_->move(at.x() + kHintRight, at.y());
  panel_->show();
  panel_->raise();
}

int32_t TBracketHint::HoverMark() const { return components_.HoverMark(); }

void TBracketHint::Hide() {
  if (panel_) panel_->hide();
  components_.SetBracketJumpTarget(0);
}
