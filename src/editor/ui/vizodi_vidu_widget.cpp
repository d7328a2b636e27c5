/*
 * Hosts a TVizodiVidu in a scroll area and acts as its TEditorWindow. Qt events become the
 * control's messages, and the control calls back here for scroll bars, the caret, colours, fonts
 * and repaints. Before each paint the control draws into a back buffer; the viewport then shows
 * that buffer with a blinking XOR caret over it. Bar values reach the control through BarMoved,
 * and settingBars_ keeps the control's own SetScrollInfo from coming back the same way.
 */
#include "editor/ui/vizodi_vidu_widget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include "editor/control/control_parts.h"
#include "editor/control/messages.h"
#include "editor/ui/gutter_glyphs.h"
#include "editor/ui/qt_clipboard.h"
#include "editor/ui/template_popup.h"
#include "platform/ui/qt_color.h"

namespace {
QScrollBar* Bar(const QAbstractScrollArea* area, TScrollBarKind bar) {
  return bar == TScrollBarKind::sbHorizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
}
// The request code BarMoved passes to ScrollRequest with every bar value.
constexpr int SB_THUMBTRACK = 5;
}  // namespace

TVizodiViduWidget::TVizodiViduWidget(QWidget* parent)
    : QAbstractScrollArea(parent), control_(std::make_unique<TVizodiVidu>()) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setCursor(Qt::IBeamCursor);
  // The gutter images also serve as the user glyphs until SetUserGlyphs replaces them.
  for (const QImage& image : MakeGutterGlyphs()) glyphs_.Gutter << TransparentGlyph(image);
  glyphs_.User = glyphs_.Gutter;
  glyphs_.Wrapped = TransparentGlyph(MakeWrappedGlyph());
  sysColors_ = SysColorsFromPalette(palette());
  ScrollStyleChanged();
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this](int value) { BarMoved(TScrollBarKind::sbVertical, value); });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this](int value) { BarMoved(TScrollBarKind::sbHorizontal, value); });
  // The caret toggles twice per flash period, never faster than every 100 ms: a 1000 ms flash time
  // gives 500 ms.
  caretTimer_.setInterval(std::max(QApplication::cursorFlashTime() / 2, 100));
  connect(&caretTimer_, &QTimer::timeout, this, [this] {
    caretOn_ = !caretOn_;
    // Each blink repaints only the caret's rectangle.
    if (!caret_.isEmpty()) viewport()->update(caret_);
  });
  // Mouse tracking lets moves arrive with no button pressed.
  viewport()->setMouseTracking(true);
  autoScroll_.setInterval(30);
  connect(&autoScroll_, &QTimer::timeout, this, [this] { FollowPointer(); });
  control_->SetDoubleClickTime(static_cast<uint32_t>(QApplication::doubleClickInterval()));
  control_->SetWindow(this);
  control_->SetClipboard(&DesktopClipboard());
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
}

TVizodiViduWidget::~TVizodiViduWidget() {
  // The template list this editor made goes with it, before the control and its settings.
  delete popup_.data();
  // Sets the templates' RecreateList flag, since the list handed to them in Open is deleted above.
  control_->Templates().RecreateList = true;
  control_->SetWindow(nullptr);
}

void TVizodiViduWidget::SetUserGlyphs(const QList<QImage>& list) {
  glyphs_.User.clear();
  for (const QImage& image : list) glyphs_.User << TransparentGlyph(image);
  // The whole screen is invalidated so rows drawn with the old glyphs are drawn again.
  TControlParts::EditView(*control_).InvalidateScreen();
  Invalidate();
}

void TVizodiViduWidget::PaintBackBuffer() {
  const QSize size = viewport()->size();
  if (backBuffer_.size() != size) {
    // A zero-sized viewport still gets a 1 by 1 buffer. A new buffer starts white, and the whole
    // screen is invalidated so the control fills all of it, not just its changed rows.
    backBuffer_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    backBuffer_.fill(Qt::white);
    TControlParts::EditView(*control_).InvalidateScreen();
  }
  QPainter painter(&backBuffer_);
  // The surface lives only for this paint; the control draws through it into the buffer.
  TQtRenderSurface surface(painter, fonts_, glyphs_);
  control_->Paint(surface);
}

void TVizodiViduWidget::paintEvent(QPaintEvent* event) {
  PaintBackBuffer();
  QPainter painter(viewport());
  // Only the exposed part of the buffer is copied.
  painter.drawImage(event->rect(), backBuffer_, event->rect());
  if (!caret_.isEmpty() && caretOn_) {
    // XOR with white inverts the pixels under the caret, so it shows on any background.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(caret_, Qt::white);
  }
  PaintMarginDrag(painter);
}

void TVizodiViduWidget::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  const QSize size = viewport()->size();
  // Width goes in the low 16 bits and height in the high 16: 800 by 600 gives 800 | 600 << 16.
  control_->Perform(WM_SIZE, 0, static_cast<intptr_t>((size.width() & 0xFFFF) | ((size.height() & 0xFFFF) << 16)));
  control_->UpdateScrollBars();
}

void TVizodiViduWidget::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  control_->Perform(WM_SETFOCUS, 0, 0);
  // The caret shows as soon as focus arrives, without waiting for a blink.
  caretOn_ = true;
  caretTimer_.start();
}

void TVizodiViduWidget::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  caretTimer_.stop();
  control_->Perform(WM_KILLFOCUS, 0, 0);
}

void TVizodiViduWidget::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) control_->Perform(CM_ENABLEDCHANGED, 0, 0);
  if (event->type() == QEvent::PaletteChange) {
    // The new palette's colours are read once here and kept for SysColors.
    sysColors_ = SysColorsFromPalette(palette());
    TControlParts::EditView(*control_).InvalidateScreen();
    Invalidate();
  }
}

void TVizodiViduWidget::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  control_->UpdateScrollBars();
}

void TVizodiViduWidget::wheelEvent(QWheelEvent* event) {
  // A notch is 120 units. One notch up gives 1 step and scrolls by -wheelScrollLines lines, for
  // example -3. Deltas under 120 give 0 and are ignored.
  const int steps = event->angleDelta().y() / 120;
  if (steps == 0) return;
  control_->Perform(EM_LINESCROLL, 0, -steps * QApplication::wheelScrollLines());
  event->accept();
}

// The control scrolls and repaints the view itself, so the scroll area must not move the
// viewport's pixels.
void TVizodiViduWidget::scrollContentsBy(int, int) {}

void TVizodiViduWidget::BarMoved(TScrollBarKind bar, int value) {
  // Values set through SetScrollInfo are already the control's and are not sent back.
  if (settingBars_) return;
  control_->ScrollRequest(bar, SB_THUMBTRACK, value);
}

void TVizodiViduWidget::Invalidate() { viewport()->update(); }

bool TVizodiViduWidget::Focused() const { return hasFocus(); }

// A control that is not shown yet still keeps its scroll bars and paints when asked: the
// window it sits in decides when it appears.
bool TVizodiViduWidget::Visible() const { return !isHidden() || !testAttribute(Qt::WA_WState_ExplicitShowHide); }

bool TVizodiViduWidget::Enabled() const { return isEnabled(); }

void TVizodiViduWidget::SetScrollInfo(TScrollBarKind kind, const TScrollInfo& info) {
  QScrollBar* bar = Bar(this, kind);
  settingBars_ = true;
  // The window's bars scroll as far as the last page: range Min .. Max - Page + 1.
  const int page = std::max(info.Page, 0);
  // Example: Min 0, Max 99 and Page 10 give the range 0..90 with a page step of 10. A page of 0
  // counts as 1, and the maximum never falls below Min.
  bar->setRange(info.Min, std::max(info.Min, info.Max - std::max(page, 1) + 1));
  bar->setPageStep(std::max(page, 1));
  bar->setSingleStep(1);
  // setValue clamps Pos to the range and emits valueChanged, which settingBars_ stops at BarMoved.
  bar->setValue(info.Pos);
  settingBars_ = false;
}

bool TVizodiViduWidget::ScrollBarShown(TScrollBarKind kind) const {
  return (kind == TScrollBarKind::sbHorizontal ? horizontalScrollBarPolicy() : verticalScrollBarPolicy()) !=
         Qt::ScrollBarAlwaysOff;
}

void TVizodiViduWidget::ScrollStyleChanged() {
  const auto style = control_->GetScrollBars();
  using C = TCustomVizodiVidu;
  const bool h = style == C::ssHorizontal || style == C::ssBoth;
  const bool v = style == C::ssVertical || style == C::ssBoth;
  setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

const TSysColorTable& TVizodiViduWidget::SysColors() const { return sysColors_; }

void TVizodiViduWidget::SetCaret(const TRect& rect) {
  const QRect next(rect.Left, rect.Top, rect.Width(), rect.Height());
  // An unchanged caret is not repainted, and its blink phase goes on.
  if (next == caret_) return;
  if (!caret_.isEmpty()) viewport()->update(caret_);
  caret_ = next;
  // A moved caret is shown at once, and both its old and new rectangles are repainted.
  caretOn_ = true;
  if (!caret_.isEmpty()) viewport()->update(caret_);
}

QRect TVizodiViduWidget::CaretPlace() const {
  if (!caret_.isEmpty()) return caret_;
  const TPoint at = control_->PosFromIndex(control_->Selection().End);
  // A negative X puts the place at the viewport's left edge at y 0, one line high.
  if (at.X < 0) return QRect(0, 0, 1, control_->GetLineHeight());
  return QRect(at.X, at.Y, 1, control_->GetLineHeight());
}

QPoint TVizodiViduWidget::MenuPlace(const QPoint& at, const QSize& menuSize) const {
  const QPoint global = viewport()->mapToGlobal(at);
  const QScreen* shown = screen();
  // Mouse requests, and any request made with no screen, open where they were asked.
  if (keyMenuLine_.isNull() || !shown) return global;
  const QRect room = shown->availableGeometry();
  // Example: with the room's bottom at 1079, a 300 high menu at y 700 ends at 1000 and fits. At y
  // 900 it would not fit, so it opens 300 above the caret line's top, but never above the room's
  // top.
  if (global.y() + menuSize.height() <= room.bottom() + 1) return global;
  return QPoint(global.x(), std::max(room.top(), keyMenuLine_.top() - menuSize.height()));
}

bool TVizodiViduWidget::event(QEvent* event) {
  if (event->type() == QEvent::ContextMenu) {
    auto* menu = static_cast<QContextMenuEvent*>(event);
    if (menu->reason() == QContextMenuEvent::Keyboard) {
      // Just under the caret's line, so the menu does not hide the text it acts on.
      const QRect caret = CaretPlace();
      const QPoint at(caret.left(), caret.bottom() + 1);
      QContextMenuEvent atCaret(QContextMenuEvent::Keyboard, at, viewport()->mapToGlobal(at), menu->modifiers());
      // keyMenuLine_ is set only while the rebuilt event is delivered, so MenuPlace can see it
      // from inside the viewport's handler.
      keyMenuLine_ = QRect(viewport()->mapToGlobal(QPoint(caret.left(), caret.top())), QSize(1, caret.height()));
      // The rebuilt event goes to viewportEvent with viewport coordinates, as a click's request
      // does.
      const bool handled = QAbstractScrollArea::viewportEvent(&atCaret);
      keyMenuLine_ = QRect();
      event->setAccepted(atCaret.isAccepted());
      return handled;
    }
  }
  return QAbstractScrollArea::event(event);
}

QVariant TVizodiViduWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
  // The caret is kept in viewport coordinates, but input methods ask in the widget's, so the
  // viewport's offset is added.
  if (query == Qt::ImCursorRectangle) return CaretPlace().translated(viewport()->pos());
  return QAbstractScrollArea::inputMethodQuery(query);
}

void TVizodiViduWidget::MessageBeep() { QApplication::beep(); }
