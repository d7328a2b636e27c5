#include "debugger/ui/mail_pane.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

#include "platform/ui/text_codec.h"

std::string DroppedMailNotice(size_t ceiling) {
  const size_t kb = ceiling >> 10;
  const std::string size = kb >= 1024 ? std::to_string(kb >> 10) + " MB" : std::to_string(kb) + " KB";
  return "[Later mail text was dropped: this page keeps the first " + size + ".]";
}

void AppendMailText(QTextEdit& pane, std::string_view text, size_t ceiling) {
  if (text.empty()) return;
  QTextDocument& doc = *pane.document();
  const QString notice = DecodeText(DroppedMailNotice(ceiling));
  // Once full, the pane takes nothing more until it is cleared.
  if (doc.firstBlock().text() == notice) return;
  // More than the pane could ever keep is not decoded whole.
  if (text.size() > ceiling) text = text.substr(0, ceiling);
  QString added = DecodeText(text);
  // A document's count includes its closing paragraph mark.
  const qsizetype held = doc.isEmpty() ? 0 : doc.characterCount() - 1;
  // The notice's line is kept free, so that it always fits when it comes.
  const qsizetype room = static_cast<qsizetype>(ceiling) - held - notice.size() - 1;
  const bool full = added.size() > room;
  // What a run appends is no edit of the user's: no undo keeps it.
  doc.setUndoRedoEnabled(false);
  QTextCursor end(&doc);
  end.movePosition(QTextCursor::End);
  if (full) {
    // The pane ends with whole lines: the head of what came up to its last line break in the
    // room. A large mail arrives in pieces that end anywhere, so the pane's own last line may
    // be the head of a line whose end no longer fits: it goes too. Only a line longer than
    // the whole pane is kept cut, as its head.
    added.truncate(std::max<qsizetype>(room, 0));
    const qsizetype lineEnd = added.lastIndexOf('\n');
    if (lineEnd >= 0) {
      added.truncate(lineEnd + 1);
    } else if (doc.lastBlock().length() > 1 && doc.lastBlock() != doc.firstBlock()) {
      added.clear();
      end.setPosition(doc.lastBlock().position(), QTextCursor::KeepAnchor);
      end.removeSelectedText();
    } else if (held > 0 && doc.lastBlock().length() == 1) {
      added.clear();  // the pane ends with a line break: nothing of a new line fits
    }
  }
  end.insertText(added);
  if (full) {
    QTextCursor start(&doc);
    start.insertText(notice + "\n");
  }
  end.movePosition(QTextCursor::End);
  pane.setTextCursor(end);
}
