// The model's mutation core: every change of the text ends here. Segments are cut and
// rejoined locally: a change touches only the segments it covers, and every segment stays
// within the segment limit, so no edit ever re-formats the whole document. The listener
// (the control) keeps its view, highlighting and word wrap in step and fires its events.
// Replacing the selection fills virtual space first and records the replacement for undo.
#include <algorithm>
#include <cstring>

#include "editor/editing/edit_model.h"
#include "editor/editing/change_reasons.h"
#include "editor/settings/editor_settings.h"
#include "editor/document/normalise.h"
#include "editor/document/text_chars.h"
#include "editor/document/undo_stack.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

namespace {
constexpr size_t kChunk = 8192;

// The length of the next segment cut from TEXT: up to and including its first CR, at most
// the segment limit, and never inside a character.
size_t NextPieceLen(std::string_view text) {
  size_t limit = std::min<size_t>(text.size(), kMaxSegmentLen);
  const void* cr = std::memchr(text.data(), '\r', limit);
  if (cr) return static_cast<const char*>(cr) - text.data() + 1;
  return static_cast<size_t>(
      CharBoundaryAtOrBefore(text.data(), static_cast<int32_t>(text.size()), static_cast<int32_t>(limit)));
}

// Only blanks (or nothing) precede an edit on its line: the line's text starts after it.
bool OnlyBlanks(std::string_view head) { return head.find_first_not_of(" \t") == std::string_view::npos; }

// Whether ROW and the rows after it up to TAIL are rows of one line (no line end before TAIL).
bool OneLine(const TLine* row, const TLine* tail) {
  for (; row && row != tail; row = row->Next())
    if (row->EndsWithCR()) return false;
  return row && row == tail;
}

// Hands FROM's track items to TO under their IDs (TO's own track goes first, its items
// reporting that they go); nothing when FROM has none.
void MoveTrack(TTextStore& store, TLineTrackManager& ids, TLine* from, TLine* to) {
  TLineTrack* old = store.Track(from);
  if (!old || from == to) return;
  auto* moved = new TLineTrack(to, old->OnFree);
  for (TTrackItem* item = old->First; item; item = item->Next)
    ids.AddTrackID(item->ID, moved->AddTrack(item->Value, item->ID));
  old->OnFree = nullptr;  // its items live on in MOVED
  store.SetTrack(from, nullptr);
  store.SetTrack(to, moved);
}
}  // namespace

std::string TEditModel::FormPadding(int32_t fromColumn, int32_t toColumn, bool keep) {
  std::string padding;
  int32_t column = fromColumn;
  if (HasOption(smoUseTAB) && HasOption(smoSmartFill)) {
    for (int32_t next = NextTabStop(column); next <= toColumn; next = NextTabStop(column)) {
      padding += '\t';
      column = next;
    }
  }
  if (toColumn > column) padding.append(toColumn - column, ' ');
  if (!keep) {
    ReplaceSel(padding, false);
    AddChangeReasons(smrcUSEREDIT);
    padding.clear();
  }
  return padding;
}

void TEditModel::DoReplaceSel(std::string_view text) {
  UndoTransBegin(utReplaceSel);
  // The bracket is closed also when the change fails half-way.
  struct TCloser {
    TEditModel* m;
    ~TCloser() { m->UndoTransEnd(utReplaceSel); }
  } closer{this};
  TChRange range = Normalise(FSelection);
  std::string padded;
  if (!FLoading && FBeyondEOL && range.Start == range.End) {
    // Typing in virtual space: fill the gap between the line end and the caret first.
    TLineInfo info = InfoAt(range.End);
    int32_t lineEnd = info.Line ? info.Line->TextLen() : 0;
    padded = FormPadding(CharOffsetToColumn(lineEnd, info.Line), FCaretColumn, true);
    padded += text;
    text = padded;
    FBeyondEOL = false;
  }
  bool recording = !FLoading && !FUndoRunning && !FUndoRecord;
  if (recording) RecordUndo(uoReplace, 1, 0, text.empty() ? std::nullopt : std::optional<std::string>(text));
  if (range.End > range.Start) DeleteRange(range.Start, range.End);
  SetSelection({range.Start, range.Start});
  InsertText(text);
  CollapseToCaret();
  if (!FLoading) FTrackColumn = ColumnOfIndex(FSelection.End);
  if (FUndoRecord && FUndoRecord->Operation == uoReplace) RecordUndo(uoReplace, 2);
  FListener->Rehighlight();
  FCaretColumn = FTrackColumn;
  FBeyondEOL = false;
}

void TEditModel::ReplaceSel(std::string_view text, bool quiet) {
  DoReplaceSel(text);
  if (!quiet) FListener->SelectionReplaced();
}

void TEditModel::ReplaceSelFromStream(TStream& stream) {
  // A memory stream (a whole-text load, a paste) is taken in place: a second copy of a long
  // text costs as much as the import itself.
  std::string copy;
  std::string_view text;
  if (auto* memory = dynamic_cast<TReadOnlyMemoryStream*>(&stream)) {
    text = memory->ReadRest();
  } else {
    const int64_t size = stream.Remaining();
    copy.resize(static_cast<size_t>(size));
    if (size > 0) stream.ReadBuffer(copy.data(), size);
    text = copy;
  }
  // One replacement: the mutation core cuts the text into chunks without splitting a
  // line break, and NUL bytes are kept (they become ".") because the length is explicit.
  DoReplaceSel(text);
  CollapseToCaret();
}

int32_t TEditModel::InsertText(std::string_view text) {
  if (text.empty()) return 0;
  if (!FInsertBuffer) FInsertBuffer.reset(new char[kChunk + 1]);
  int32_t total = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t take = std::min(kChunk, text.size() - pos);
    size_t consumed = 0;
    size_t n = NormaliseChunk(text.substr(pos, take), pos + take < text.size(), FInsertBuffer.get(), consumed);
    pos += consumed;
    int32_t at = FLoading ? FStore->NumChars : FSelection.End;
    InsertChunk(at, std::string_view(FInsertBuffer.get(), n));
    int32_t count = static_cast<int32_t>(n);
    FListener->TextChanged(at, count);
    FStore->TextChanged(at, count);
    // After whole characters: on a boundary, as the setter would keep it.
    FSelection = {at + count, at + count};
    total += count;
  }
  FStore->RecomputeMaxLength();
  return total;
}

int32_t TEditModel::InsertChunk(int32_t position, std::string_view chunk) {
  const int32_t n = static_cast<int32_t>(chunk.size());
  TLine* line = nullptr;
  int32_t row = 0, start = 0;
  if (FLoading) {
    line = FStore->LastLine();
    position = FStore->NumChars;
    if (line) start = position - line->Len;
  } else {
    line = FStore->LineAtChar(position, row, start);
  }
  FStore->NumChars += n;
  FStore->CustomBookmarks->Adding(n, position);
  if (FStore->ObjectList) FStore->ObjectList->Adding(n, position);
  FListener->TextChanging(position);

  int32_t offset = line ? position - start : 0;
  if (n == 1 && chunk[0] != '\r' && line && offset < line->Len && line->Len < kMaxSegmentLen) {
    // A typed character inside a line: only that segment changes.
    FStore->InsertCharAt(line, offset, chunk[0]);
    FListener->RehighlightFrom(line, false);
    FListener->RowsChanged(line, line);
    return n;
  }

  // Head of the segment + chunk + tail, cut again by the segment limit. The first piece
  // reuses the segment (keeping its bookmarks, glyphs, colours and track).
  std::string& built = FBuildBuffer;  // kept between calls: no allocation per chunk
  built.clear();
  if (line) built.append(line->Data(), offset);
  built.append(chunk);
  if (line) built.append(line->Data() + offset, line->Len - offset);

  std::string_view rest = built;
  size_t len = NextPieceLen(rest);
  TLine* first = line;
  if (first) {
    FStore->ReplaceText(first, rest.substr(0, len));
  } else {
    first = FStore->NewSegment(rest.substr(0, len));
    FStore->LinkAfter(nullptr, first);
  }
  rest.remove_prefix(len);
  TLine* last = first;
  // The pieces are linked together, so that the index counts them once per leaf.
  std::vector<TLine*>& pieces = FNewPieces;
  pieces.clear();
  auto link = [&] { FStore->LinkRunAfter(first, pieces.data(), static_cast<int>(pieces.size())); };
  try {
    while (!rest.empty()) {
      len = NextPieceLen(rest);
      TLine* piece = FStore->NewSegment(rest.substr(0, len));
      piece->SetContinuation(!last->EndsWithCR());
      pieces.push_back(piece);
      last = piece;
      rest.remove_prefix(len);
    }
  } catch (...) {
    link();  // what was cut so far stays, as it would have one by one
    throw;
  }
  link();
  // Lines inserted before a line's text push that text down, and its track goes with it:
  // the segment that now starts right after the last inserted line end takes it.
  if (FStore->Track(first) && !first->IsContinuation() && OnlyBlanks(std::string_view(built).substr(0, offset))) {
    const size_t lastCR = chunk.rfind('\r');
    if (lastCR != std::string_view::npos) {
      const size_t textStart = static_cast<size_t>(offset) + lastCR + 1;
      size_t at = first->Len;
      for (TLine* piece : pieces) {
        if (at == textStart) {
          MoveTrack(*FStore, FTrackManager, first, piece);
          break;
        }
        at += piece->Len;
      }
    }
  }
  FListener->RehighlightFrom(first, true);
  FListener->RowsChanged(first, last);
  return n;
}

void TEditModel::DeleteEverything() {
  int32_t removed = FStore->NumChars;
  FStore->EraseAll();
  FSelection = {0, 0};
  FStore->NumChars = 0;
  FStore->NumLines = 0;
  FStore->MaxLength = 0;
  FListener->TextCleared();
  // Every marked row went with the text.
  FStore->TextChanged(0, -removed, TDeletedRows{true, -1, 0});
  SetSelectionRange(FSelection, false);
  FStore->CustomBookmarks->ClearAll();
}

void TEditModel::DeleteRange(int32_t start, int32_t end) {
  if (end <= start || FStore->NumChars == 0) return;
  const int32_t count = end - start;
  FStore->CustomBookmarks->Removing(count, start);
  if (FStore->ObjectList) FStore->ObjectList->Removing(count, start);
  if (start == 0 && end >= FStore->NumChars) {
    DeleteEverything();
    return;
  }
  int32_t row, lineStart;
  TLine* line = FStore->LineAtChar(start, row, lineStart);
  TLine* tailLine = nullptr;
  int32_t tailStart = 0, tailRow = 0;
  if (end < FStore->NumChars) tailLine = FStore->LineAtChar(end, tailRow, tailStart);
  FStore->NumChars -= count;
  FListener->TextChanging(start);

  std::string& joined = FBuildBuffer;
  joined.assign(line->Data(), start - lineStart);
  // A deletion inside one line (its line end kept) leaves the line where it is, also when word
  // wrap cut it into rows.
  bool keepTrack = !joined.empty() || line == tailLine || OneLine(line, tailLine);
  // With only blanks before it on its line, the deletion takes that line's text: the line it
  // ends in goes on in the joined segment, and so does that line's track.
  TLine* heir = nullptr;
  if (tailLine && tailLine != line && !line->IsContinuation() && OnlyBlanks(joined)) {
    heir = tailLine;
    while (heir != line && heir->IsContinuation() && heir->Prev()) heir = heir->Prev();
    if (heir == line || !FStore->Track(heir)) heir = nullptr;
  }
  if (heir) {
    keepTrack = true;
    MoveTrack(*FStore, FTrackManager, heir, line);
  }
  if (tailLine) joined.append(tailLine->Data() + (end - tailStart), tailLine->Len - (end - tailStart));
  TDeletedRows rows{true, tailLine && tailStart >= start ? tailStart : -1, lineStart};

  // Free the segments after the first one up to the one holding the end.
  TLine* stop = tailLine ? tailLine->Next() : nullptr;
  for (TLine* l = line->Next(); l != stop;) {
    TLine* next = l->Next();
    FListener->LineDropped(l);
    FStore->Unlink(l);
    FStore->DisposeSegment(l);
    l = next;
  }
  if (!keepTrack) FStore->SetTrack(line, nullptr);
  TLine* first = nullptr;
  TLine* last = nullptr;
  // With nothing joined the text now ends in the logical line before the deletion.
  TLine* before = line->Prev();
  if (joined.empty()) {
    FListener->LineDropped(line);
    FStore->Unlink(line);
    FStore->DisposeSegment(line);
  } else {
    std::string_view rest = joined;
    size_t len = NextPieceLen(rest);
    FStore->ReplaceText(line, rest.substr(0, len));
    first = last = line;
    rest.remove_prefix(len);
    while (!rest.empty()) {
      len = NextPieceLen(rest);
      TLine* piece = FStore->NewSegment(rest.substr(0, len));
      piece->SetContinuation(!last->EndsWithCR());
      FStore->LinkAfter(last, piece);
      last = piece;
      rest.remove_prefix(len);
    }
    FListener->RehighlightFrom(first, false);
  }
  FStore->RecomputeMaxLength();
  FListener->RowsRemoved(first ? first : before, last ? last : before, line != tailLine || !first);
  FListener->TextChanged(start, -count);
  FStore->TextChanged(start, -count, rows);
}

