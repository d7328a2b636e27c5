// The Perl function prompt (a pale yellow panel with the argument forms of the function just
// typed), the pop-up list of function names, and Perl function help.
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

#include "editor/ui/vizodi_vidu_widget.h"
#include "ide/help/perl_functions.h"
#include "ide/ui/edit_components.h"
#include "ide/ui/edit_host.h"
#include "ide/ui/edit_selection.h"
#include "platform/help_service.h"
#include "platform/ui/text_codec.h"

namespace {
// A word longer than this gets no prompt.
constexpr size_t kPromptTokenMax = 50;
constexpr int kPromptWidth = 250;  // the prompt is measured in a rectangle this wide
constexpr int kBelowWord = 30;     // the panels sit this far below the word

// The text of the token around INDEX; its start offset is read and dropped.
std::string TokenAt(TVizodiVidu& c, int32_t index) {
  int32_t start = 0;
  std::string text;
  c.TokenTextAtPos(index, start, text);
  return text;
}
}  // namespace

// Maps the character's viewport point into the panel's parent through their shared top-level
// window. The panel then shows kBelowWord pixels below that point, above its siblings; a negative
// X from PosFromIndex puts it at the viewport's origin.
void TEditComponents::ShowPanelAt(QWidget* panel, TVizodiViduWidget& editor, int32_t index) {
  TVizodiVidu& c = editor.Control();
  TPoint point = c.PosFromIndex(index);
  if (point.X < 0) point = {0, 0};
  QWidget* parent = panel->parentWidget();
  const QPoint at = editor.viewport()->mapTo(parent->window(), QPoint(point.X, point.Y));
  const QPoint local = parent->mapFrom(parent->window(), at);
  panel->move(local.x(), local.y() + kBelowWord);
  panel->show();
  panel->raise();
}

void TEditComponents::DoPromptClick(TVizodiViduWidget& editor) {
  // A FunctionPrompting setting of 0 turns the prompt off.
  if (host_.FunctionPrompting() == 0) return;
  TVizodiVidu& c = editor.Control();
  int32_t p = SelFrom(c);
  promptStart_ = p;
  // The token is read two characters back: with the caret just past "print(", p - 2 falls on the
  // "t"; at 0 or 1 there is no step back.
  if (p > 1) p -= 2;  // inside the word just typed
  const std::string word = TokenAt(c, p);
  if (word.size() > kPromptTokenMax) return;
  // promptWord_ is kept even when no prompt follows, so a later help request asks about this word.
  promptWord_ = word;
  const std::string prompt = PerlFunctionPrompt(word);
  if (prompt.empty()) return;
  const QString text = DecodeText(prompt);
  // The text is measured word-wrapped in a rectangle 250 wide and practically unbounded in height;
  // the panel gets that size plus 5 each way.
  const QRect measured = QFontMetrics(promptPanel_->font())
                             .boundingRect(QRect(0, 0, kPromptWidth, 100000),
                                           Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
  promptPanel_->setText(text);
  promptPanel_->resize(measured.width() + 5, measured.height() + 5);
  ShowPanelAt(promptPanel_, editor, p);
}

void TEditComponents::HidePrompt() {
  if (promptPanel_) promptPanel_->hide();
}

void TEditComponents::HideFunctionList() {
  if (functionList_) functionList_->hide();
  // The editor hides its selection again when it loses the focus, as it did before.
  if (listEditor_) listEditor_->Control().SetHideSelection(listEditorHides_);
  listEditor_ = nullptr;
}

void TEditComponents::ListFunctionsClick() {
  TVizodiViduWidget* e = Editor();
  if (!e) return;
  ShowPanelAt(functionList_, *e, SelFrom(e->Control()));
  // The chosen name replaces the selection: it stays drawn while the list has the keys.
  if (listEditor_ != e) {
    // When the list moves to another editor, the previous editor gets its own setting back first.
    // The new editor's setting is recorded only on this change, so opening the list again does not
    // record the false set below.
    if (listEditor_) listEditor_->Control().SetHideSelection(listEditorHides_);
    listEditor_ = e;
    listEditorHides_ = e->Control().GetHideSelection();
  }
  e->Control().SetHideSelection(false);
  functionList_->setFocus();
}

void TEditComponents::FunctionListDblClick() {
  QListWidgetItem* item = functionList_->currentItem();
  HideFunctionList();
  TVizodiViduWidget* e = Editor();
  if (!e) return;
  // With no current item the list just closes.
  if (item) e->Control().SetSelText(EncodeText(item->text()));
  e->setFocus();
}

void TEditComponents::PerlFunctionHelpClick() {
  // The prompt's word comes first; only when none is kept is the token at the active editor's
  // selection start used.
  std::string word = promptWord_;
  if (word.empty()) {
    TVizodiViduWidget* e = Editor();
    if (!e) return;
    word = TokenAt(e->Control(), SelFrom(e->Control()));
  }
  if (!IsPerlFunction(word)) {
    Message("No help available on this item.");
    return;
  }
  host_.Help().ShowPerlFunction(word);
}

// A release of the mouse button on the prompt opens help for its word. On the list, losing the
// focus closes it; Return, Enter and Tab insert the current name, and Escape and Space close it
// and return to the editor. Any other event goes on to the default handling.
bool TEditComponents::eventFilter(QObject* watched, QEvent* event) {
  if (watched == promptObject_ && event->type() == QEvent::MouseButtonRelease) {
    PerlFunctionHelpClick();
    return true;
  }
  if (watched == listObject_) {
    if (event->type() == QEvent::FocusOut) {
      HideFunctionList();
    } else if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
          FunctionListDblClick();
          return true;
        case Qt::Key_Escape:
        case Qt::Key_Space:
          HideFunctionList();
          FocusEditor();
          return true;
        case Qt::Key_F1:
          // F1 overwrites promptWord_ with the listed name, so later help from the prompt asks
          // about that name.
          if (QListWidgetItem* item = functionList_->currentItem()) promptWord_ = EncodeText(item->text());
          PerlFunctionHelpClick();
          return true;
        default:
          break;
      }
    }
  }
  return QObject::eventFilter(watched, event);
}
