#include "debugger/ui/output_pane.h"

#include <QElapsedTimer>

#include <algorithm>

#include "editor/control/messages.h"
#include "editor/control/vizodi_vidu.h"
#include "editor/document/line_pool.h"
#include "platform/free_memory.h"

namespace {
constexpr qint64 kFeedTurnMs = 8;        // pieces in one turn of the event loop, about
// What a row costs besides its characters: its record and its place in the index.
constexpr size_t kRowCost = 48;
// Pieces a pane's own waiting text holds before the next append starts another.
constexpr size_t kTextPieces = 16;
}  // namespace

TOutputPane::TOutputPane(TVizodiVidu& control, QObject* parent) : QObject(parent), c_(control) {
  c_.LimitTokenLength(kTokenLimit);
  feed_.setSingleShot(true);
  feed_.setInterval(0);
  connect(&feed_, &QTimer::timeout, this, &TOutputPane::Feed);
}

std::string DroppedOutputNotice(size_t ceiling) {
  const size_t kb = ceiling >> 10;
  const std::string size = kb >= 1024 ? std::to_string(kb >> 10) + " MB" : std::to_string(kb) + " KB";
  return "[Earlier output was dropped: this pane keeps what fits in " + size + ".]";
}

std::string TOutputPane::DroppedNotice() const { return DroppedOutputNotice(ceiling_) + "\r"; }

void TOutputPane::Append(std::string_view text) {
  if (text.empty()) return;
  if (Waiting() == 0 && text.size() <= kPiece) {
    Put(text);
    return;
  }
  const auto size = static_cast<qsizetype>(text.size());
  // Texts of a few pieces each: what was put goes with its text, and a text that grows while
  // it is fed is never moved whole.
  if (texts_.empty() || lastShared_ || static_cast<size_t>(texts_.back().size()) >= kTextPieces * kPiece)
    texts_.emplace_back(text.data(), size);
  else
    texts_.back().append(text.data(), size);
  lastShared_ = false;
  Waited(text.size());
}

void TOutputPane::AppendShared(const QByteArray& text) {
  if (text.isEmpty()) return;
  if (Waiting() == 0 && static_cast<size_t>(text.size()) <= kPiece) {
    Put(std::string_view(text.constData(), static_cast<size_t>(text.size())));
    return;
  }
  texts_.push_back(text);
  lastShared_ = true;
  Waited(static_cast<size_t>(text.size()));
}

void TOutputPane::Waited(size_t added) {
  waiting_ += added;
  if (!feed_.isActive()) feed_.start();
}

void TOutputPane::Feed() { PutWaiting(kFeedTurnMs); }

void TOutputPane::Flush() { PutWaiting(-1); }

void TOutputPane::PutWaiting(qint64 budgetMs) {
  feed_.stop();
  QElapsedTimer spent;
  spent.start();
  while (Waiting() > 0) {
    const QByteArray& text = texts_.front();
    const size_t n = std::min(kPiece, static_cast<size_t>(text.size()) - waitingFrom_);
    Put(std::string_view(text.constData() + waitingFrom_, n));
    waitingFrom_ += n;
    waiting_ -= n;
    if (waitingFrom_ == static_cast<size_t>(text.size())) {
      texts_.pop_front();
      waitingFrom_ = 0;
    }
    if (budgetMs >= 0 && spent.elapsed() >= budgetMs && Waiting() > 0) {
      feed_.start();
      return;
    }
  }
  DropWaiting();
}

void TOutputPane::DropWaiting() {
  texts_ = {};
  waitingFrom_ = 0;
  waiting_ = 0;
  lastShared_ = false;
}

size_t TOutputPane::Weight(int32_t fromRow) const {
  const int32_t rows = c_.RowCount();
  const int32_t start = c_.RowStart(fromRow);
  return static_cast<size_t>(c_.GetTextLen() - start) + kRowCost * static_cast<size_t>(std::max(rows - fromRow, 0));
}

void TOutputPane::Put(std::string_view text) {
  // More than the pane keeps: only its end.
  if (text.size() > ceiling_ / 2) text.remove_prefix(text.size() - ceiling_ / 2);
  const size_t weight =
      text.size() + kRowCost * static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char ch) {
        return ch == '\r' || ch == '\n';
      }));
  if (Weight(0) + weight > ceiling_) DropOldest(weight);
  // What a run appends is no edit of the user's: no undo keeps it.
  c_.AppendWithoutUndo(text);
}

void TOutputPane::DropOldest(size_t incoming) {
  const size_t target = ceiling_ / 4 * 3 > incoming ? ceiling_ / 4 * 3 - incoming : 0;
  // The first row whose rows from there on weigh no more than the target (rows are segments,
  // so a cut falls at a line start or, in a very long line, at a segment's start).
  const int32_t first = noticeLen_ > 0 ? 1 : 0;
  int32_t low = first, high = c_.RowCount();
  while (low < high) {
    const int32_t mid = low + (high - low) / 2;
    if (Weight(mid) <= target) high = mid;
    else low = mid + 1;
  }
  const int32_t cut = c_.RowStart(low);
  if (noticeLen_ == 0) {
    const std::string notice = DroppedNotice();
    c_.ReplaceWithoutUndo({0, cut}, notice);
    noticeLen_ = static_cast<int32_t>(notice.size());
  } else if (cut > noticeLen_) {
    c_.ReplaceWithoutUndo({noticeLen_, cut}, "");
  }
  // The user's edits in the pane were recorded at places that moved. (What the dropped rows
  // held is not given back to the system: the output that follows takes it again.)
  c_.EmptyUndo();
}

void TOutputPane::Clear() {
  feed_.stop();
  DropWaiting();
  noticeLen_ = 0;
  c_.LoadText("");
  TLinePool::ReturnCachedSlabs();
  ReturnFreeMemory();
}
