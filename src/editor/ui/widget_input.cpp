// Keyboard and mouse of the editor widget. Keys reach the control as the virtual-key codes of
// the stored key maps (through the Qt key table), followed by the character the key types;
// mouse events reach it as client points with their own time stamps. While a button selects
// or drags beyond the text, a timer repeats the last move so the view keeps scrolling and the
// window keeps answering.
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "editor/control/control_parts.h"
#include "editor/document/text_chars.h"
#include "editor/ui/template_popup.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "platform/ui/text_codec.h"
#include "platform/ui/qt_keys.h"

namespace {
bool IsModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_AltGr: case Qt::Key_Meta:
    case Qt::Key_Super_L: case Qt::Key_Super_R: case Qt::Key_CapsLock: case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
      return true;
    default:
      return false;
  }
}

// The characters a key types, as the control expects them: Enter 13 (10 with Ctrl), Tab 9,
// Backspace 8, Escape 27, Ctrl with a letter its control code, else the key's text in the
// program's encoding (one character may be several bytes); nothing when the key types none
// (Alt combinations belong to the menus).
std::string TextOfKey(const QKeyEvent& event) {
  const bool ctrl = event.modifiers() & Qt::ControlModifier;
  const bool alt = event.modifiers() & Qt::AltModifier;
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return ctrl ? "\n" : "\r";
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return ctrl || alt ? "" : "\t";  // Alt+Tab belongs to the desktop
    case Qt::Key_Backspace:
      return ctrl ? "\x7F" : "\b";
    case Qt::Key_Escape:
      return "\x1B";
    default:
      break;
  }
  const QString text = event.text();
  if (text.isEmpty() || alt) return {};
  const char32_t ch = text.at(0).unicode();
  if (ctrl) {
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) return std::string(1, static_cast<char>(ch & 0x1F));
    return ch < 32 ? std::string(1, static_cast<char>(ch)) : std::string();
  }
  // The first character only, a pair of surrogates whole.
  return EncodeText(QStringView(text).left(text.at(0).isHighSurrogate() ? 2 : 1));
}

// Offers each character of TEXT (bytes in the program's encoding) to CONTROL as a key press.
void PressCharacters(TVizodiVidu& control, std::string_view text, bool fresh) {
  for (size_t i = 0; i < text.size();) {
    const auto n = static_cast<size_t>(CharLenAt(text.data() + i, static_cast<int32_t>(text.size() - i)));
    if (fresh) control.BeginUnmappedKey();
    control.KeyPressCharacter(text.substr(i, n));
    i += n;
  }
}

TCustomVizodiVidu::TMouseButton ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton: return TCustomVizodiVidu::mbRight;
    case Qt::MiddleButton: return TCustomVizodiVidu::mbMiddle;
    default: return TCustomVizodiVidu::mbLeft;
  }
}

Qt::CursorShape ShapeOf(TCursor cursor) {
  switch (cursor) {
    case crIBeam: return Qt::IBeamCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crCross: return Qt::CrossCursor;
    case crDrag: return Qt::DragMoveCursor;
    default: return Qt::ArrowCursor;
  }
}
}  // namespace

void TVizodiViduWidget::keyPressEvent(QKeyEvent* event) {
  event->accept();
  if (IsModifierKey(event->key())) return;  // a modifier alone is no key of the map
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  // Tab types a tab here, so Ctrl+Tab and Ctrl+Shift+Tab move the focus on, as in any text
  // area of a dialog (a main window that gives Ctrl+Tab a command takes it before it comes here).
  if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && (mods & ~Qt::ShiftModifier) == Qt::ControlModifier) {
    QAbstractScrollArea::focusNextPrevChild(event->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
    return;
  }
  // Ctrl+A selects the whole text where no menu of the window takes it first (a dialog's editor).
  if (event->key() == Qt::Key_A && mods == Qt::ControlModifier) {
    control_->SelectAll();
    return;
  }
  const TVirtualKey vk = VirtualKeyFromEvent(*event);
  uint16_t key = vk.Key;
  if (key != 0)
    control_->KeyDown(key, vk.Shift);
  else
    control_->BeginUnmappedKey();  // a key the table does not know may still type
  PressCharacters(*control_, TextOfKey(*event), false);
  // An Escape nothing here used goes on to the window, so a dialog's editor cancels the dialog
  // as its other controls do.
  if (event->key() == Qt::Key_Escape && key != 0) event->ignore();
}

void TVizodiViduWidget::inputMethodEvent(QInputMethodEvent* event) {
  // Composed characters arrive without a key.
  PressCharacters(*control_, EncodeText(event->commitString()), true);
  event->accept();
}

bool TVizodiViduWidget::focusNextPrevChild(bool next) {
  // With WantTab the editor types Tab instead of moving the focus on.
  if (control_->GetWantTab()) return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

void TVizodiViduWidget::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  mousePos_ = event->position().toPoint();
  mouseButtons_ = event->buttons();
  mouseModifiers_ = event->modifiers();
  control_->MouseDown(ButtonOf(event->button()), ShiftStateFromQt(event->modifiers(), event->buttons()), mousePos_.x(),
                      mousePos_.y(), static_cast<uint32_t>(event->timestamp()));
  ShowControlCursor();
  event->accept();
}

void TVizodiViduWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second quick press comes as a double click: a press, then the word.
  mousePressEvent(event);
  if (event->button() == Qt::LeftButton) control_->DoubleClick(mousePos_.x(), mousePos_.y());
}

void TVizodiViduWidget::mouseMoveEvent(QMouseEvent* event) {
  mousePos_ = event->position().toPoint();
  mouseButtons_ = event->buttons();
  mouseModifiers_ = event->modifiers();
  control_->MouseMove(ShiftStateFromQt(event->modifiers(), event->buttons()), mousePos_.x(), mousePos_.y());
  ShowControlCursor();
  FollowPointer();
  event->accept();
}

void TVizodiViduWidget::mouseReleaseEvent(QMouseEvent* event) {
  mousePos_ = event->position().toPoint();
  mouseButtons_ = event->buttons();
  autoScroll_.stop();
  control_->MouseUp(ButtonOf(event->button()), ShiftStateFromQt(event->modifiers(), event->buttons()), mousePos_.x(),
                    mousePos_.y());
  ShowControlCursor();
  event->accept();
}

void TVizodiViduWidget::FollowPointer() {
  const TVizodiVidu& c = *control_;
  const QSize area = viewport()->size();
  const bool outside = mousePos_.y() < 0 || mousePos_.y() > area.height() ||
                       mousePos_.x() < c.LeftRefPoint() - c.GetMargin() || mousePos_.x() > area.width();
  const bool following = (TControlParts::Mouse(c).FMouseSelecting || TControlParts::Mouse(c).FMarginDrag || TControlParts::Drag(c).FOleDragging) && (mouseButtons_ & Qt::LeftButton);
  if (!outside || !following) {
    autoScroll_.stop();
    return;
  }
  if (!autoScroll_.isActive()) {
    autoScroll_.start();
    return;  // the move itself took the first step
  }
  control_->MouseMove(ShiftStateFromQt(mouseModifiers_, mouseButtons_), mousePos_.x(), mousePos_.y());
}

void TVizodiViduWidget::ShowControlCursor() {
  const Qt::CursorShape shape = ShapeOf(control_->GetCursor());
  if (viewport()->cursor().shape() != shape) viewport()->setCursor(shape);
}

void TVizodiViduWidget::PaintMarginDrag(QPainter& painter) {
  if (!TControlParts::Mouse(*control_).FMarginDrag || TControlParts::Mouse(*control_).FMarginDragX < 0) return;
  // The line inverts what lies under it.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.fillRect(QRect(TControlParts::Mouse(*control_).FMarginDragX, 0, 1, viewport()->height()), Qt::white);
}

void TVizodiViduWidget::OpenTemplatePopup(TMacroKeywords& templates) {
  templates.SavedHideSelection = control_->GetHideSelection();
  if (!templates.TypedWord.empty()) control_->SetHideSelection(false);
  auto* list = dynamic_cast<TTemplatePopup*>(templates.PopupList);
  if (templates.RecreateList || !list) {
    list = new TTemplatePopup(this);
    popup_ = list;
    templates.RecreateList = false;
  }
  list->Open(this, templates);
}
