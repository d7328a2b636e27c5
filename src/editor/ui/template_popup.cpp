/*
 * Shows a code-template list as a child of an editor's viewport. Open fills it from
 * TMacroKeywords, measures the descriptions and names, places it at the caret and takes the focus.
 * Typing goes to the templates' search, and Return or a double click inserts through Choose.
 * Escape or a loss of focus closes the list through Exit, which gives the editor back its
 * selection collapsed to its end. The delegate reads NameLeft so that names line up after the
 * widest description.
 */
#include "editor/ui/template_popup.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "editor/control/control_parts.h"
#include "editor/control/messages.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "platform/ui/text_codec.h"

namespace {
// The number of rows the list shows at once; the constructor sizes the list's height from it.
constexpr int kVisibleRows = 8;

QFont Bold(QFont font) {
  font.setBold(true);
  return font;
}

// The description at the left, the name in bold in a column of its own.
class TTemplateItemDelegate : public QStyledItemDelegate {
 public:
  explicit TTemplateItemDelegate(TTemplatePopup* list) : QStyledItemDelegate(list), list_(list) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    // A row is the bold font's height plus 2, the same row height the constructor multiplies by
    // kVisibleRows.
    return {option.rect.width(), QFontMetrics(Bold(list_->font())).height() + 2};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = list_->palette();
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
    const QString text = index.data(Qt::DisplayRole).toString();
    // Each item is a description and a name joined by a tab, as Open splits them.
    const qsizetype tab = text.indexOf('\t');
    const QRect rect = option.rect;
    painter->setFont(list_->font());
    painter->drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text.left(tab));
    painter->setFont(Bold(list_->font()));
    // The name starts at NameLeft: the widest description Open measured, plus 24 pixels.
    painter->drawText(rect.adjusted(list_->NameLeft(), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text.mid(tab + 1));
  }

 private:
  TTemplatePopup* list_;
};
}  // namespace

TTemplatePopup::TTemplatePopup(TVizodiViduWidget* editor) : QListWidget(editor->viewport()), editor_(editor) {
  setFont(QFont("Arial", 8));
  setFrameShape(QFrame::Box);
  setFrameShadow(QFrame::Plain);
  setUniformItemSizes(true);
  setItemDelegate(new TTemplateItemDelegate(this));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The height fits kVisibleRows rows plus the frame on both sides; Open sets the width.
  resize(100, kVisibleRows * (QFontMetrics(Bold(font())).height() + 2) + 2 * frameWidth());
  hide();
  connect(this, &QListWidget::itemDoubleClicked, this, [this] { Choose(); });
}

int TTemplatePopup::DescriptionWidth() const { return Templates ? Templates->MaxDescWidth : 0; }

int TTemplatePopup::NameLeft() const { return DescriptionWidth() + 24; }

void TTemplatePopup::Open(TVizodiViduWidget* editor, TMacroKeywords& templates) {
  editor_ = editor;
  hide();
  // A list may be opened for an editor other than the one that made it, so it moves into that
  // editor's viewport to draw over it.
  if (parentWidget() != editor->viewport()) setParent(editor->viewport());
  clear();
  templates.SetPopupList(this);
  items_ = templates.PopupItems();
  const QFontMetrics plain(font());
  const QFontMetrics bold(Bold(font()));
  int descriptions = 0, names = 0;
  for (const std::string& item : items_) {
    const QString text = DecodeText(item);
    const qsizetype tab = text.indexOf('\t');
    descriptions = std::max(descriptions, plain.horizontalAdvance(text.left(tab)));
    names = std::max(names, bold.horizontalAdvance(text.mid(tab + 1)));
    addItem(text);
  }
  // The widths are stored back on the templates, where DescriptionWidth reads them while rows are
  // painted.
  templates.MaxDescWidth = descriptions;
  templates.MaxNameWidth = names;

  // Below the caret's row when it fits, else above it; inside the editor at the right.
  TVizodiVidu& c = editor->Control();
  const TPoint caret = c.PosFromIndex(Normalise(TControlParts::Selection(c)).End);
  const QSize area = editor->viewport()->size();
  const int w = descriptions + names + 48;
  const int h = height();
  // Example: a viewport 400 high, a list 120 high and the caret at y 300 give 420, which does not
  // fit, so the list opens above the caret at 180.
  const int top = h + caret.Y < area.height() ? caret.Y + c.GetLineHeight() : caret.Y - h;
  // Example: a viewport 500 wide, a list 200 wide and the caret at x 350 would pass the edge, so
  // left becomes 500 - 200 - 24 = 276.
  const int left = caret.X + w > area.width() ? area.width() - w - 24 : caret.X;
  setGeometry(left, top, w, h);
  setCurrentRow(templates.PopupPreselection(items_));
  // The search starts afresh each time the list opens.
  templates.SearchText.clear();
  raise();
  show();
  setFocus();
}

void TTemplatePopup::Choose() {
  // Nothing is inserted when no row is current.
  if (Templates && editor_ && currentRow() >= 0 && currentRow() < static_cast<int>(items_.size()))
    Templates->FirePopupItem(editor_->Control(), items_[static_cast<size_t>(currentRow())]);
  // Focus goes back to the editor before Exit. The list's focusOutEvent may already have closed it
  // by then, which is why Exit is guarded by isVisible.
  if (editor_) editor_->setFocus();
  if (isVisible()) Exit();
}

void TTemplatePopup::Exit() {
  hide();
  if (!editor_) return;
  TVizodiVidu& c = editor_->Control();
  // Restores the hide-selection setting saved in the templates.
  if (Templates) c.SetHideSelection(Templates->SavedHideSelection);
  const int32_t end = Normalise(TControlParts::Selection(c)).End;
  // The selection collapses to its end: 10..14 becomes 14..14.
  TChRange range{end, end};
  c.Perform(SM_SELECTION, smSet, reinterpret_cast<intptr_t>(&range));
}

void TTemplatePopup::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Choose();
      return;
    case Qt::Key_Escape:
      if (editor_) editor_->setFocus();
      if (isVisible()) Exit();
      return;
    default:
      break;
  }
  // Typing searches the names; a first character that starts none is the list's own.
  const QString text = event->text();
  // Only printable text typed without Ctrl or Alt is searched. Other keys, and characters the
  // search does not consume, go on to QListWidget's own handling.
  if (Templates && !text.isEmpty() && text[0].isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    // One character: both halves of a surrogate pair.
    const qsizetype units = text[0].isHighSurrogate() && text.size() > 1 ? 2 : 1;
    const std::string ch = EncodeText(QStringView(text).left(units));
    bool consumed = false;
    // An empty encoding is searched as "?". A negative result leaves the current row as it is.
    const int32_t found = Templates->PopupSearch(items_, ch.empty() ? std::string("?") : ch, consumed);
    if (found >= 0) setCurrentRow(found);
    if (consumed) return;
  }
  QListWidget::keyPressEvent(event);
}

void TTemplatePopup::focusOutEvent(QFocusEvent* event) {
  QListWidget::focusOutEvent(event);
  // Once the list has lost the focus, it closes.
  if (isVisible()) Exit();
}
