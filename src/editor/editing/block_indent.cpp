// Block indent and undent of the model. Each works on whole logical lines (never on
// the rows a long or wrapped line is cut into) through the mutation core's own insertion
// and deletion, so segments stay within the limit and bookmarks, marks, breakpoints and
// listeners follow as for any edit; each line's change is one replacement in the undo log
// and the whole shift one undo step.
#include <algorithm>

#include "editor/document/undo_stack.h"
#include "editor/editing/change_reasons.h"
#include "editor/editing/edit_model.h"
#include "editor/settings/editor_settings.h"
#include "editor/settings/setting_bounds.h"
#include "platform/text_encoding.h"

namespace {
// COUNT as a shift: 0 or less means the indent step; a count from a message is kept within
// one segment's length.
int32_t ShiftCount(int32_t count, int32_t step) { return count <= 0 ? step : std::min(count, kMaxSegmentLen); }

// The bytes of the blank, tab or no-break space at P (AVAIL bytes readable), 0 for any other
// character. The no-break space is the byte 160 of a single-byte code page, C2 A0 in UTF-8.
int32_t IndentCharLen(const char* p, int32_t avail) {
  if (*p == ' ' || *p == '\t') return 1;
  const auto c = static_cast<unsigned char>(*p);
  if (!TextIsUtf8()) return c == 160 ? 1 : 0;
  return c == 0xC2 && avail >= 2 && static_cast<unsigned char>(p[1]) == 0xA0 ? 2 : 0;
}
}  // namespace

// What both shifts share: the logical lines of the selection, the redraw bracket and the
// selection afterwards.
class TBlockShift {
 public:
  TBlockShift(TEditModel& m, TEditListener& listener)
      : m_(m), listener_(listener), store_(*m.Store()), range_(Normalise(m.Selection())) {}

  // False when the selection is empty (nothing to shift).
  bool Begin() {
    if (range_.Start == range_.End || !store_.FirstLine()) return false;
    // The end's line is the one holding the last selected character: a selection that
    // ends at a line's start leaves that line alone.
    int32_t row, start;
    first_ = store_.BreaksBefore(store_.LineAtChar(range_.Start, row, start));
    last_ = store_.BreaksBefore(store_.LineAtChar(range_.End - 1, row, start));
    redraw_ = listener_.HoldDrawing();
    return true;
  }
  int32_t FirstLine() const { return first_; }
  int32_t LastLine() const { return last_; }
  // The first segment of logical line K and its start index.
  TLine* Line(int32_t k, int32_t& start) const {
    TLine* line = store_.LogicalLineStart(k);
    start = store_.LineStart(line);
    return line;
  }
  // EXTENT characters went in (or, negative, out) at START: the selection keeps its text.
  void Shifted(int32_t start, int32_t extent) {
    auto move = [&](int32_t& x) {
      if (x > start) x = std::max(x + extent, start);
    };
    move(range_.Start);
    move(range_.End);
  }
  void End(int32_t tag, bool opened) {
    store_.RecomputeMaxLength();
    m_.SetSelectionRange({std::clamp(range_.Start, 0, store_.NumChars), std::clamp(range_.End, 0, store_.NumChars)}, true);
    if (opened) m_.UndoTransEnd(tag);
    listener_.ShowHeldEdits(redraw_);
  }

 private:
  TEditModel& m_;
  TEditListener& listener_;
  TTextStore& store_;
  TChRange range_;
  int32_t first_ = 0, last_ = 0;
  bool redraw_ = true;
};

void TEditModel::IndentLines(int32_t count, int32_t flags) {
  count = ShiftCount(count, IndentStep());
  TBlockShift shift(*this, *FListener);
  if (!shift.Begin()) return;
  // Bit 1: one step filled as the editor fills indents (tabs with smoUseTAB and smoSmartFill).
  const std::string indent = flags & 2 ? FormPadding(0, count, true)
                                       : std::string(static_cast<size_t>(count), (flags & 1) && HasOption(smoUseTAB) ? '\t' : ' ');
  count = static_cast<int32_t>(indent.size());
  UndoTransBegin(utIndent);
  AddChangeReasons(smrcTEXT | smrcSELECTION);
  for (int32_t k = shift.FirstLine(); k <= shift.LastLine(); ++k) {
    int32_t start;
    shift.Line(k, start);
    RecordUndo(uoIndented, start, count, indent);
    InsertChunk(start, indent);
    shift.Shifted(start, count);
    FListener->TextChanged(start, count);
    FStore->TextChanged(start, count);
  }
  shift.End(utIndent, true);
}

void TEditModel::UndentLines(int32_t count, int32_t flags) {
  count = ShiftCount(count, IndentStep());
  // Bit 0: COUNT counts columns, so a tab goes as one step and blanks as up to COUNT.
  const bool columns = (flags & 1) != 0;
  TBlockShift shift(*this, *FListener);
  if (!shift.Begin()) return;
  bool opened = false;
  for (int32_t k = shift.FirstLine(); k <= shift.LastLine(); ++k) {
    int32_t start;
    TLine* line = shift.Line(k, start);
    // Leading blanks and tabs of the logical line, which may span its rows: at most COUNT
    // characters, N bytes.
    int32_t n = 0, chars = 0, column = 0;
    bool full = false;
    for (TLine* l = line; l && !full && chars < count; l = l->EndsWithCR() ? nullptr : l->Next()) {
      int32_t i = 0;
      for (int32_t k; i < l->Len && chars < count && (k = IndentCharLen(l->Data() + i, l->Len - i)) > 0;) {
        if (columns) {
          const int32_t next = l->Data()[i] == '\t' ? NextTabStop(column) : column + 1;
          if (next > count) {
            full = true;
            break;
          }
          column = next;
        } else {
          ++chars;
        }
        i += k;
      }
      n += i;
      if (i < l->Len) break;
    }
    if (n == 0) continue;
    if (!opened) {
      UndoTransBegin(utUndent);
      AddChangeReasons(smrcTEXT | smrcSELECTION);
      opened = true;
    }
    RecordUndo(uoRemoved, start, n);
    DeleteRange(start, start + n);  // reports the change itself
    shift.Shifted(start, -n);
  }
  shift.End(utUndent, opened);
}
