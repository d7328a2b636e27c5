#include "debugger/ui/mail_pane.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

#include "debugger/ui/output_pane.h"
#include "platform/ui/text_codec.h"

namespace {
// Drops the oldest lines of PANE's DOC, so that INCOMING more characters leave three
// quarters of CEILING; the first line then says what went.
void DropOldest(QTextDocument& doc, size_t ceiling, qsizetype incoming) {
  const QString notice = DecodeText(DroppedOutputNotice(ceiling));
  const bool noticed = doc.firstBlock().text() == notice;
  const qsizetype target = std::max<qsizetype>(static_cast<qsizetype>(ceiling / 4 * 3) - incoming, 0);
  const qsizetype keepFrom = std::max<qsizetype>(doc.characterCount() - target, 0);
  QTextBlock block = doc.findBlock(static_cast<int>(keepFrom));
  // A line start at or after the cut, else the end: whole lines stay.
  if (block.isValid() && block.position() < keepFrom) block = block.next();
  const int cut = block.isValid() ? block.position() : doc.characterCount() - 1;
  QTextCursor c(&doc);
  c.setPosition(noticed ? doc.firstBlock().length() : 0);
  c.setPosition(std::max(cut, c.position()), QTextCursor::KeepAnchor);
  c.removeSelectedText();
  if (!noticed) c.insertText(notice + "\n");
}
}  // namespace

void AppendMailText(QTextEdit& pane, std::string_view text, size_t ceiling) {
  // More than the pane keeps: only its end.
  if (text.size() > ceiling / 2) text.remove_prefix(text.size() - ceiling / 2);
  const QString added = DecodeText(text);
  QTextDocument& doc = *pane.document();
  if (static_cast<size_t>(doc.characterCount() + added.size()) > ceiling) DropOldest(doc, ceiling, added.size());
  // What a run appends is no edit of the user's: no undo keeps it.
  doc.setUndoRedoEnabled(false);
  QTextCursor end(&doc);
  end.movePosition(QTextCursor::End);
  end.insertText(added);
  pane.setTextCursor(end);
}
