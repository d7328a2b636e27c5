#include "editor/editing/text_search.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/stream_primitives.h"
#include "editor/document/ed_stream.h"
#include "editor/document/text_store.h"
#include "editor/editing/edit_model.h"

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
  uint8_t Char() const { return static_cast<uint8_t>(Line->Data()[Offset]); }
  // Moves COUNT (>= 0) characters on; false when that leaves the text.
  bool Forward(int32_t count) {
    Offset += count;
    while (Offset >= Line->Len) {
      if (!Line->Next()) return false;
      Offset -= Line->Len;
      Base += Line->Len;
      Line = Line->Next();
    }
    return true;
  }
  // Moves one character back; the caller knows the place is not the first of the text.
  void Back() {
    while (Offset == 0) {
      Line = Line->Prev();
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
      TSegmentWalk walk(end.Line);
      TLine* line = end.Line;
      int32_t off = end.Offset;
      int32_t base = end.Base;
      for (;;) {
        const auto* data = reinterpret_cast<const uint8_t*>(line->Data());
        const int32_t len = line->Len;
        uint8_t skip;
        while (off < len && (skip = skipByChar[data[off]]) != 0) off += skip;
        if (off < len) break;
        if (!walk.Step()) return false;
        off -= len;
        base += len;
        line = walk.Line();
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

// A short key as the short scan compares it: character i of the text matches when, ORed
// with Or[i], it equals Want[i]. Without match case a letter's Or is 0x20, which takes its
// upper and lower case to the lower; every other character matches only itself.
constexpr int32_t kShortKey = 8;
struct TShortKey {
  int32_t N = 0;
  uint8_t Or[kShortKey] = {};
  uint8_t Want[kShortKey] = {};

  TShortKey(std::string_view key, bool matchCase) : N(static_cast<int32_t>(key.size())) {
    for (int32_t i = 0; i < N; ++i) {
      const auto c = static_cast<uint8_t>(key[static_cast<size_t>(i)]);
      const bool letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
      Or[i] = !matchCase && letter ? 0x20 : 0;
      Want[i] = static_cast<uint8_t>(c | Or[i]);
    }
  }
  bool Matches(const uint8_t* p) const {
    for (int32_t i = 0; i < N; ++i)
      if ((p[i] | Or[i]) != Want[i]) return false;
    return true;
  }
  bool FirstMatches(uint8_t c) const { return (c | Or[0]) == Want[0]; }
  bool EndsMatch(const uint8_t* p) const { return FirstMatches(p[0]) && (p[N - 1] | Or[N - 1]) == Want[N - 1]; }
};

// The first hit of a short KEY that starts at or after FIRST and ends at or before
// LAST_INDEX; on a hit FIRST is left on its first character and END on its last. A skip
// search skips little with a key this short, so each segment is scanned straight through
// instead, sixteen window starts at a time where the processor allows: the characters at
// the windows' starts, ends and second places are compared with the key's at once, and only
// the windows where all agree are compared in full.
bool ScanShort(TPlace& first, TPlace& end, int32_t lastIndex, const TShortKey& key) {
  const int32_t n = key.N;
  TLine* line = first.Line;
  int32_t s = first.Offset;
  int32_t base = first.Base;
  int32_t hit = -1;
  TSegmentWalk walk(line);
  // A window that holds a segment's final CR matches only a key that holds one.
  bool keyHasCR = false;
  for (int32_t i = 0; i < n; ++i) keyHasCR = keyHasCR || key.Want[i] == '\r';
#if defined(__SSE2__)
  const __m128i orFirst = _mm_set1_epi8(static_cast<char>(key.Or[0]));
  const __m128i wantFirst = _mm_set1_epi8(static_cast<char>(key.Want[0]));
  const __m128i orLast = _mm_set1_epi8(static_cast<char>(key.Or[n - 1]));
  const __m128i wantLast = _mm_set1_epi8(static_cast<char>(key.Want[n - 1]));
  // A key of three or more characters has its second compared at once too: two common
  // letters often stand at the right distance, three much less often.
  const int32_t m = n > 2 ? 1 : 0;
  const __m128i orSecond = _mm_set1_epi8(static_cast<char>(key.Or[m]));
  const __m128i wantSecond = _mm_set1_epi8(static_cast<char>(key.Want[m]));
#endif
  for (;;) {
    if (base + s + n - 1 > lastIndex) return false;
    const auto* d = reinterpret_cast<const uint8_t*>(line->Data());
    const int32_t len = line->Len;
    const int32_t windows = len - n + 1;  // windows that lie inside the segment start before this
#if defined(__SSE2__)
    // The loads may reach past the characters into the room of the highlight bytes, which
    // is readable (TLine::Readable): most segments are shorter than two blocks of windows,
    // and the windows past the last one inside the segment are masked off.
    const int32_t readable = line->Readable();
    const int32_t from = s;
    for (; s < windows && s + 15 + n - 1 < readable; s += 16) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + s));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + s + n - 1));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + s + m));
      auto mask = static_cast<uint32_t>(_mm_movemask_epi8(
          _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, orFirst), wantFirst),
                                      _mm_cmpeq_epi8(_mm_or_si128(b, orLast), wantLast)),
                        _mm_cmpeq_epi8(_mm_or_si128(c, orSecond), wantSecond))));
      if (windows - s < 16) mask &= (1u << (windows - s)) - 1;
      while (mask) {
        const int32_t at = s + std::countr_zero(mask);
        if (key.Matches(d + at)) {
          hit = at;
          break;
        }
        mask &= mask - 1;
      }
      if (hit >= 0) break;
    }
    // A block may have stepped past the windows inside the segment; those that run on into
    // the next segments start at the first window outside it (or where the scan began).
    if (hit < 0 && s > windows) s = std::max(windows, from);
#endif
    // Windows inside the segment, one at a time.
    for (; hit < 0 && s < windows; ++s)
      if (key.EndsMatch(d + s) && key.Matches(d + s)) hit = s;
    if (hit >= 0) break;
    // Windows that run on into the segments after this one.
    if (len > 0 && d[len - 1] == '\r' && !keyHasCR) s = len;
    for (; s < len; ++s) {
      if (!key.FirstMatches(d[s])) continue;
      uint8_t window[kShortKey];
      int32_t got = 0;
      for (const TLine* l = line; l && got < n; l = l->Next())
        for (int32_t i = l == line ? s : 0; i < l->Len && got < n; ++i) window[got++] = static_cast<uint8_t>(l->Data()[i]);
      if (got < n) return false;  // the text ends inside the window
      if (key.Matches(window)) {
        hit = s;
        break;
      }
    }
    if (hit >= 0) break;
    if (!walk.Step()) return false;
    base += len;
    line = walk.Line();
    s = 0;
  }
  if (base + hit + n - 1 > lastIndex) return false;
  first = {line, hit, base};
  end = first;
  return end.Forward(n - 1);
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
  const bool isShort = n <= kShortKey;
  const TShortKey shortKey(isShort ? text : std::string_view(), matchCase);
  if (!isShort && !end.Forward(n - 1)) return none;
  for (;;) {
    bool hit;
    if (isShort)
      hit = ScanShort(first, end, lastIndex, shortKey);
    else
      hit = matchCase ? Scan<true>(end, first, lastIndex, table.Key, table.ExactSkips, table.ExactSkips)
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
    if (isShort ? !first.Forward(1) : !end.Forward(1)) return none;
  }
}

int32_t FindInText(TEditModel& model, std::string_view text, int32_t start, bool matchCase, bool wholeWord,
                   const TWordCharTest& isWordChar) {
  const int32_t count = model.Store()->NumChars;
  start = std::max(start, 0);
  if (text.empty() || start >= count) return -1;
  if (!model.SearchStream()) model.SearchStream() = std::make_unique<TEdStream>(model.Store());
  int32_t row = 0, segmentStart = 0;
  TLine* segment = model.Store()->LineAtChar(start, row, segmentStart);
  model.SearchStream()->UseBuffer(segment, start - segmentStart, segmentStart);
  const int32_t r =
      BMSearchStream(*model.SearchStream(), count - 1, text, start, matchCase, wholeWord, model.SkipTable(), isWordChar);
  return r >= count ? -1 : r;
}
