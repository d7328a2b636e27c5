#pragma once
// The document of an editor control: the linked segments, their position index, the
// counts, the undo log, the bookmarks, the custom marks and the breakpoint marks.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editor/document/custom_mark_list.h"
#include "editor/document/line.h"
#include "editor/document/line_index.h"
#include "editor/document/line_pool.h"
#include "editor/document/named_bookmarks.h"
#include "editor/document/text_store_listener.h"
#include "platform/exceptions.h"

class TUndoStack;
class TSM_Breakpoints;
class TSM_CodeBreak;
class TLineTrack;

enum TSelLineStyle : uint8_t { lsCRLF = 0, lsLF = 1 };

// What a deletion did to the rows it touched, for the marks that follow row starts.
struct TDeletedRows {
  // False when the caller did not say (a deletion inside one row): a mark at the
  // deletion's start then stays, marks inside the range go.
  bool Known = false;
  // Old start index of the segment that held the deletion's end, when that segment
  // began inside the deleted range and kept characters after it; -1 otherwise.
  int32_t TailRowStart = -1;
  // Start index, after the deletion, of the row those kept characters joined.
  int32_t JoinedRowStart = -1;
};

class TTextStore : public TObject {
 public:
  TTextStore();
  ~TTextStore() override;
  TTextStore(const TTextStore&) = delete;
  TTextStore& operator=(const TTextStore&) = delete;

  const char* ClassName() const override { return "TTextStore"; }

  TLine* TopLine = nullptr;  // segment at the top of the view; null: rebuild on demand
  int32_t NumLines = 0;
  int32_t NumChars = 0;
  int32_t MaxLength = 1;
  // Whose numbering the rows' end contexts (TLine::EndContext) follow: the ContextEpoch of
  // the highlighter that last highlighted the whole text; 0 for none.
  uint64_t ContextEpoch = 0;
  TUndoStack* UndoStack = nullptr;  // owned; null disables undo recording
  std::unique_ptr<TObjectList> ObjectList;  // the custom marks; null until the first
  std::array<uint16_t, 10> BookmarkCol{};
  std::unique_ptr<TCustomBookmarks> CustomBookmarks = std::make_unique<TCustomBookmarks>();
  std::vector<TBookmarkName> BookmarkNames;  // what GetCustBMList filled in last
  TSelLineStyle SelLineStyle = lsCRLF;
  std::unique_ptr<TSM_Breakpoints> Breakpoints;
  std::unique_ptr<TSM_CodeBreak> CodeBreak;

  void SetTopLine(TLine* line) { TopLine = line; }
  void SetNumChars(int32_t n) { NumChars = n; }
  void SetNumLines(int32_t n) { NumLines = n; }
  void SetMaxLength(int32_t n) { MaxLength = n; }
  void SetUndoStack(TUndoStack* stack);
  void SetSelLineStyle(TSelLineStyle style) { SelLineStyle = style; }
  void SetBookmarkCol(uint8_t index, int16_t value);
  uint16_t GetBookmarkCol(uint8_t index) const;

  // ---- The editors that show the document, known as listeners. Attach adds one unless it
  // is there; Detach takes it off.
  void AttachEditor(TTextStoreListener* editor);
  void DetachEditor(TTextStoreListener* editor);
  size_t EditorCount() const { return editors_.size(); }
  bool HasEditor(const TTextStoreListener* editor) const;
  // The editor attached first of those still attached; null when none is.
  TTextStoreListener* FirstEditor() const { return editors_.empty() ? nullptr : editors_.front(); }
  // The breakpoint marks (their repaints, row look-ups and reports), the named bookmarks and
  // the custom marks report to EDITOR from now on: to one editor at a time.
  void ReportTo(TTextStoreListener* editor);
  // Every line track of the document reports its freed items to EDITOR (null: to nobody).
  void HandTracksTo(TTextStoreListener* editor);

  // Passes a text change on to the breakpoint marks (EXTENT > 0: inserted at START;
  // < 0: deleted from START). ROWS tells deletions which rows survived in part.
  void TextChanged(int32_t start, int32_t extent, TDeletedRows rows = {});

  // ---- Segment list primitives. Every change of the segment list and of segment
  // lengths goes through these, so that the links, NumLines, the position index and the
  // line-length statistics stay in step. NumChars is kept by the callers.

  // A new unlinked segment of this document, and its disposal (see NewLine).
  TLine* NewSegment(std::string_view text) { return NewLine(text, &pool_); }
  void DisposeSegment(TLine* line);
  // The highlight bytes of a segment of this document (see AllocFormats).
  uint8_t* AllocFormats(TLine* line) { return ::AllocFormats(line, &pool_); }

  // Links the unlinked LINE after PREV (at the head when PREV is null).
  void LinkAfter(TLine* prev, TLine* line);
  // Links the COUNT unlinked segments of LINES after PREV, in order (LinkAfter for each).
  void LinkRunAfter(TLine* prev, TLine* const* lines, int count);
  // Unlinks LINE (it is not freed); drops TopLine when it is LINE.
  void Unlink(TLine* line);
  // Replaces the characters of a linked segment (SetLineText) and keeps the counts.
  void ReplaceText(TLine* line, std::string_view text);
  // Puts character C (not CR) into a linked segment at OFFSET, in place.
  void InsertCharAt(TLine* line, int32_t offset, char c);
  // Frees every segment and empties the index.
  void EraseAll();
  // A load put the whole text in place: the memory kept for rows to come goes back, since a
  // long document is edited a row at a time from now on (TLinePool::Trim).
  void LoadEnded() { pool_.Trim(); }

  // The first and the last segment, null when the document is empty.
  TLine* FirstLine() const { return first_; }
  TLine* LastLine() const { return last_; }
  // The segment holding character INDEX (the last one for an index at or past the end),
  // its row and its start index; null for an empty document.
  TLine* LineAtChar(int32_t index, int32_t& row, int32_t& start) const { return index_.AtChar(index, row, start); }
  // The segment of ROW (clamped into 0 .. NumLines - 1) and its start index. A lookup of the
  // row after the one looked up last (a caller going down the rows by number) takes a step.
  TLine* LineAtRow(int32_t row, int32_t& start) const;
  // Start index (sum of the lengths of all segments before it) of a linked segment.
  int32_t LineStart(const TLine* line) const;
  int32_t LineRow(const TLine* line) const;
  void LineRowAndStart(const TLine* line, int32_t& row, int32_t& start) const { index_.PositionOf(line, row, start); }
  // Number of segments that end with CR.
  int32_t NumBreaks() const { return index_.Totals().Breaks; }
  // Number of segments before LINE that end with CR: the 0-based logical line of LINE.
  int32_t BreaksBefore(const TLine* line) const { return index_.Before(line).Breaks; }
  // The first segment of logical line K (0-based; the last logical line beyond the end).
  TLine* LogicalLineStart(int32_t k) const;

  // The bookmark bits of a segment's row, with mbContinuation when it continues a logical
  // line; setting them sets the row's continuation too. Few rows have bookmarks, so they
  // are kept here rather than in every record, as are user glyphs and colours.
  uint16_t MarkBits(const TLine* line) const;
  void SetMarkBits(TLine* line, uint16_t bits);
  // The first row, in text order, whose bookmark bits meet BITS; null for none.
  TLine* RowWithMarkBits(uint16_t bits) const;
  // The user glyphs shown in a segment's gutter: bit n-1 for glyph n.
  uint16_t GlyphBits(const TLine* line) const;
  void SetGlyphBits(TLine* line, uint16_t bits);
  // The background and text colours of a segment's row, -1 for none (a new segment has
  // none; a segment that replaces an edited one keeps its own).
  int32_t LineColor(const TLine* line) const;
  // The line track of a segment (null for none), kept here for the few rows that have one.
  TLineTrack* Track(const TLine* line) const;
  // Gives LINE the track TRACK (null: none), owned from now on; the one it had is freed.
  void SetTrack(TLine* line, TLineTrack* track);
  // F(line, track) for every segment with a track, in no particular order.
  template <typename F>
  void ForEachTrack(F f) const {
    for (const auto& [line, track] : tracks_) f(line, track);
  }
  int32_t LineTextColor(const TLine* line) const;
  void SetLineColor(TLine* line, int32_t color);
  void SetLineTextColor(TLine* line, int32_t color);

  // The longest segment length there is now (0 for an empty document).
  int32_t LongestLine() const;
  // True when the lengths of the segments already ran past MaxLength or a segment of
  // at least MaxLength went away; RecomputeMaxLength then brings MaxLength up to date.
  void RecomputeMaxLength();

  // Bytes of rows that lie outside the system allocator's heap (memory statistics).
  size_t MappedBytes() const { return pool_.Mapped(); }

  // Checks every invariant of the store (links, counts, index, lengths, characters,
  // continuation bits); returns an empty text when all hold, else what is wrong.
  std::string CheckInvariants() const;

 private:
  TLinePool pool_;  // before the index and the segments: it outlives them
  TLineIndex index_{&pool_};
  TLine* first_ = nullptr;
  TLine* last_ = nullptr;
  std::vector<TTextStoreListener*> editors_;
  // The last row LineAtRow found, valid while no row came, went or changed its length since
  // (Changes counts those).
  struct TRowLookup {
    TLine* Line = nullptr;
    int32_t Row = 0;
    int32_t Start = 0;
    uint64_t Changes = 0;
  };
  mutable TRowLookup lastLookup_;
  uint64_t changes_ = 0;
  std::array<int32_t, kMaxSegmentLen + 1> lenCount_{};
  // What few rows have: bookmarks, user glyphs and colours (TLine::lsExtras marks the rows
  // that have an entry, so the others cost no look-up).
  struct TRowExtras {
    uint16_t Bookmarks = 0;
    uint16_t Glyphs = 0;
    int32_t Back = -1;
    int32_t Text = -1;
    bool operator==(const TRowExtras&) const = default;
  };
  std::unordered_map<const TLine*, TRowExtras> extras_;
  std::unordered_map<const TLine*, TLineTrack*> tracks_;
  TRowExtras Extras(const TLine* line) const;
  void SetExtras(TLine* line, const TRowExtras& extras);
};
