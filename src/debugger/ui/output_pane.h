#pragma once
// An output pane as a run fills it (the output page's, the I/O window's): text appended at
// its end, with no undo kept for it, and never more than a ceiling of memory (its characters
// and what each row costs besides). Past the ceiling the oldest rows go, down to three
// quarters of it, and the pane's first line says so. A long append (a long error line) goes in pieces over
// the next turns of the event loop, so that the window keeps answering. A token of more than
// kTokenLimit characters is coloured in pieces, so that an append to a long line costs what
// is appended.
#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

class TVizodiVidu;

// The first line of a pane with CEILING bytes that dropped output (without its line end).
std::string DroppedOutputNotice(size_t ceiling);

class TOutputPane : public QObject {
  Q_OBJECT
 public:
  static constexpr size_t kCeiling = 64u << 20;
  static constexpr size_t kPiece = 64u << 10;
  static constexpr int32_t kTokenLimit = 16 << 10;

  explicit TOutputPane(TVizodiVidu& control, QObject* parent = nullptr);

  // At least 16 pieces, so that what is kept is many appends.
  void SetCeiling(size_t bytes) { ceiling_ = std::max(bytes, 16 * kPiece); }
  size_t Ceiling() const { return ceiling_; }
  // Appends TEXT: at once when it is one piece or less and nothing waits, else in pieces.
  void Append(std::string_view text);
  // The same for text that waits shared, not copied (one long line for several panes).
  void AppendShared(const QByteArray& text);
  // Appends what waits, now (before the pane's text is read or saved).
  void Flush();
  size_t Waiting() const { return waiting_; }
  // Empties the pane and what waits, and gives the memory back to the system.
  void Clear();
  // The first line of a pane that dropped output.
  std::string DroppedNotice() const;

 private:
  void Feed();
  // Puts what waits, piece by piece, for BUDGETMS at most (negative: all of it); the rest
  // follows at the next turn.
  void PutWaiting(qint64 budgetMs);
  // ADDED more bytes wait: the feed goes on at the next turn.
  void Waited(size_t added);
  void DropWaiting();
  void Put(std::string_view text);
  void DropOldest(size_t incoming);
  // What the rows from FROMROW on cost.
  size_t Weight(int32_t fromRow) const;

  TVizodiVidu& c_;
  size_t ceiling_ = kCeiling;
  // What waits: texts in turn, the first from waitingFrom_ on; the last one is the pane's own
  // (appended to) unless it is shared.
  std::deque<QByteArray> texts_;
  size_t waitingFrom_ = 0;
  size_t waiting_ = 0;
  bool lastShared_ = false;
  int32_t noticeLen_ = 0;  // the notice heads the text
  QTimer feed_;
};
