#include "editor/editing/text_search.h"

#include <algorithm>
#include <cstring>

#include "base/stream_primitives.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/document/ed_stream.h"
#include "editor/document/text_store.h"

namespace {
// The upper-case form of every character.
constexpr std::array<uint8_t, 256> kUpper = [] {
  std::array<uint8_t, 256> a{};
  for (int c = 0; c < 256; ++c) a[c] = static_cast<uint8_t>(upper(static_cast<char>(c)));
  return a;
}();
}  // namespace

bool UpdateSkipTable(TSkipTable& table, std::string_view text, bool matchCase) {
  if (matchCase) {
    if (table.Key == text) return false;
  } else if (table.UpperKey.size() == text.size() &&
             std::equal(text.begin(), text.end(), table.UpperKey.begin(),
                        [](char a, char b) { return upper(a) == b; })) {
    return false;
  }
  table.Key.assign(text);
  table.UpperKey.resize(text.size());
  std::transform(text.begin(), text.end(), table.UpperKey.begin(), upper);
  const size_t n = text.size();
  table.ExactSkips.fill(static_cast<uint8_t>(n));
  table.AnyCaseSkips.fill(static_cast<uint8_t>(n));
  // Later occurrences overwrite earlier ones: each entry ends as the distance of the
  // character's last occurrence from the key's end.
  for (size_t i = 0; i < n; ++i) {
    const auto skip = static_cast<uint8_t>(n - 1 - i);
    table.ExactSkips[static_cast<uint8_t>(text[i])] = skip;
    table.AnyCaseSkips[static_cast<uint8_t>(table.UpperKey[i])] = skip;
  }
  for (int ch = 0; ch < 256; ++ch) table.AnyCaseByChar[ch] = table.AnyCaseSkips[kUpper[ch]];
  ++table.Builds;
  return true;
}

namespace {

// A place in the document: a segment and the offset of a character in it, with the
// segment's start index. Moving it walks the segment links, as the lexer stream does,
// without a call per character.
struct TPlace {
  TLine* Line;
  int32_t Offset;
  int32_t Base;  // start index of Line

  int32_t Index() const { return Base + Offset; }
  uint8_t Char() const { return static_cast<uint8_t>(Line->Data[Offset]); }
  // Moves COUNT (>= 0) characters on; false when that leaves the text.
  bool Forward(int32_t count) {
    Offset += count;
    while (Offset >= Line->Len) {
      if (!Line->Next) return false;
      Offset -= Line->Len;
      Base += Line->Len;
      Line = Line->Next;
    }
    return true;
  }
  // Moves one character back; the caller knows the place is not the first of the text.
  void Back() {
    while (Offset == 0) {
      Line = Line->Prev;
      Offset = Line->Len;
      Base -= Line->Len;
    }
    --Offset;
  }
};

template <bool MatchCase>
uint8_t Fold(uint8_t c) {
  if constexpr (MatchCase) return c;
  else return kUpper[c];
}

// The first hit of KEY whose last character lies at or after the index of END and at or
// before LAST_INDEX; on a hit END is left on that last character and FIRST on the hit's
// first. SKIPS is indexed by the folded character, SKIP_BY_CHAR by the character itself.
// A whole-word search calls it again after a rejected hit.
template <bool MatchCase>
bool Scan(TPlace& end, TPlace& first, int32_t lastIndex, std::string_view key,
          const std::array<uint8_t, 256>& skips, const std::array<uint8_t, 256>& skipByChar) {
  const auto n = static_cast<int32_t>(key.size());
  const auto* pattern = reinterpret_cast<const uint8_t*>(key.data());
  for (;;) {
    // Skip along while the character under the window's end does not end the key: its
    // skip entry is then above zero (the key's own last character has the entry zero).
    {
      TLine* line = end.Line;
      int32_t off = end.Offset;
      int32_t base = end.Base;
      for (;;) {
        const auto* data = reinterpret_cast<const uint8_t*>(line->Data);
        const int32_t len = line->Len;
        uint8_t skip;
        while (off < len && (skip = skipByChar[data[off]]) != 0) off += skip;
        if (off < len) break;
        if (!line->Next) return false;
        off -= len;
        base += len;
        line = line->Next;
        if (base > lastIndex) return false;
      }
      end = {line, off, base};
    }
    if (end.Index() > lastIndex) return false;
    // Compare from the window's end backwards.
    first = end;
    int32_t k = n - 1;
    uint8_t ch = Fold<MatchCase>(first.Char());
    bool matched = ch == pattern[k];
    while (matched && k > 0) {
      first.Back();
      --k;
      ch = Fold<MatchCase>(first.Char());
      matched = ch == pattern[k];
    }
    if (matched) return true;
    // Bad-character rule: line the mismatched character up with its last occurrence in
    // the key, or move one past the compared characters when that is further.
    const int32_t shift = std::max<int32_t>(n - k, skips[ch]) - (n - 1 - k);
    if (!end.Forward(shift)) return false;
  }
}

}  // namespace

int32_t BMSearchStream(TEdStream& stream, int32_t lastIndex, std::string_view text, int32_t start, bool matchCase,
                       bool wholeWord, TSkipTable& table, const TWordCharTest& isWordChar) {
  const int32_t none = lastIndex + 1;
  UpdateSkipTable(table, text, matchCase);
  const auto n = static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
  lastIndex = static_cast<int32_t>(std::min<int64_t>(lastIndex, stream.Size() - 1));
  start = std::max(start, 0);
  if (n == 0 || static_cast<int64_t>(start) + n - 1 > lastIndex) return none;

  stream.SetYYpos(start);
  if (!stream.Segment()) return none;
  const int32_t offset = stream.GetSegOffset();
  TPlace end{stream.Segment(), offset, start - offset};
  TPlace first = end;
  if (!end.Forward(n - 1)) return none;
  for (;;) {
    const bool hit =
        matchCase ? Scan<true>(end, first, lastIndex, table.Key, table.ExactSkips, table.ExactSkips)
                  : Scan<false>(end, first, lastIndex, table.UpperKey, table.AnyCaseSkips, table.AnyCaseByChar);
    if (!hit) return none;
    const int32_t r = first.Index();
    // The characters next to the hit, where the text has any.
    bool rejected = false;
    if (wholeWord && r > 0) {
      TPlace before = first;
      before.Back();
      rejected = isWordChar(static_cast<char>(before.Char()));
    }
    TPlace after = end;
    if (wholeWord && !rejected && after.Forward(1)) rejected = isWordChar(static_cast<char>(after.Char()));
    if (!rejected) {
      stream.UseBuffer(first.Line, first.Offset, first.Base);
      return r;
    }
    // Go on one character after the rejected hit's start: a word that overlaps the
    // rejected hit may still stand on its own.
    if (!end.Forward(1)) return none;
  }
}

int32_t TCustomVizodiVidu::DoFindText(uintptr_t flags, const char* text) {
  // The control has no find dialog of its own to fall back on, and an empty text has no
  // place to be found at.
  if ((flags & smfSearchText) == 0 || !text || !*text) return -1;
  const int32_t count = FStore->NumChars;
  // Searched from the selection's start even when its end reaches the end of the text:
  // a hit inside the selection is still a hit at or after its start.
  const int32_t start = Normalise(FSelection).Start;
  if (start >= count) return -1;
  // The stream is kept for the control's later searches. It is placed on the segment of
  // the start through the position index, so that moving it there walks nothing.
  if (!FSearchStream) FSearchStream = std::make_unique<TEdStream>(this);
  int32_t row = 0, segmentStart = 0;
  TLine* segment = FStore->LineAtChar(start, row, segmentStart);
  FSearchStream->UseBuffer(segment, start - segmentStart, segmentStart);
  const int32_t r = BMSearchStream(*FSearchStream, count - 1, std::string_view(text, std::strlen(text)), start,
                                   (flags & smfMatchCase) != 0, (flags & smfWholeWord) != 0, FSkipTable,
                                   [this](char c) { return IsWordChar(c) || IsWordStart(c); });
  return r >= count ? -1 : r;
}
