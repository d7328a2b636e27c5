// Drag and drop of the editor widget: Qt's drag events become the control's drop target
// calls, and the control's own drags run as a QDrag.
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include "editor/ui/qt_drop_data.h"
#include "editor/ui/vizodi_vidu_widget.h"

namespace {
// Ctrl asks for a copy; so does a drag whose source does not allow a move.
bool WantsCopy(const QDropEvent* event) {
  return (event->modifiers() & Qt::ControlModifier) || !(event->possibleActions() & Qt::MoveAction);
}

TPoint At(const QDropEvent* event) {
  const QPoint p = event->position().toPoint();
  return {p.x(), p.y()};
}

// Answers the drag with the control's EFFECT.
void Answer(QDropEvent* event, int32_t effect) {
  if (effect == DROPEFFECT_COPY || effect == DROPEFFECT_MOVE) {
    event->setDropAction(effect == DROPEFFECT_COPY ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
  } else {
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
  }
}
}  // namespace

void TVizodiViduWidget::dragEnterEvent(QDragEnterEvent* event) {
  Answer(event, control_->OleDragEnter(DropDataFromMime(*event->mimeData()), WantsCopy(event), At(event)));
}

void TVizodiViduWidget::dragMoveEvent(QDragMoveEvent* event) {
  Answer(event, control_->OleDragOver(WantsCopy(event), At(event)));
}

void TVizodiViduWidget::dragLeaveEvent(QDragLeaveEvent* event) {
  control_->OleDragLeave();
  event->accept();
}

void TVizodiViduWidget::dropEvent(QDropEvent* event) {
  Answer(event, control_->OleDrop(DropDataFromMime(*event->mimeData()), WantsCopy(event), At(event)));
  setFocus();
}

int32_t TVizodiViduWidget::DoDragDrop(const std::string& text, int32_t allowed) {
  auto* drag = new QDrag(this);  // Qt frees it when the drag ends
  drag->setMimeData(MimeFromSelection(text));
  const bool move = (allowed & DROPEFFECT_MOVE) != 0;
  const Qt::DropAction done =
      drag->exec(move ? Qt::CopyAction | Qt::MoveAction : Qt::CopyAction, move ? Qt::MoveAction : Qt::CopyAction);
  return done == Qt::MoveAction ? DROPEFFECT_MOVE : done == Qt::CopyAction ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}
