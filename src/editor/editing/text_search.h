#pragma once
// Finding a literal text in a document: a Boyer-Moore scan with the bad-character rule
// that reads the line segments in place from a lexer stream's place, the skip tables a model
// keeps between searches so that Find Again and Highlight All Found build them once, and the
// search over a model's text. The find message that asks for it is the control's
// (control/find_text.cpp).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TEdStream;
class TEditModel;

// The skip tables of the last search. Skip entries are bytes: a distance of 256 or more
// is kept modulo 256, which only shortens shifts, so long keys are still found.
struct TSkipTable {
  std::string UpperKey;  // the key with "a" to "z" raised
  std::string Key;
  // For each character: the distance of its last occurrence in the key from the key's
  // end, or the key's length when the key lacks it.
  std::array<uint8_t, 256> ExactSkips{};
  // The same for UpperKey, indexed by the upper-case form of the character.
  std::array<uint8_t, 256> AnyCaseSkips{};
  // AnyCaseSkips looked up for every character as it stands, so that the scan's inner
  // loop takes one look per character.
  std::array<uint8_t, 256> AnyCaseByChar{};
  int32_t Builds = 0;  // how often the tables were built, for the record
};

// Makes TABLE fit TEXT: an any-case search keeps tables whose upper key is TEXT in upper
// case, a match-case search keeps tables whose key is TEXT exactly; otherwise they are
// built afresh. Answers true when they were built.
bool UpdateSkipTable(TSkipTable& table, std::string_view text, bool matchCase);

using TWordCharTest = std::function<bool(char c)>;

// The index of the first hit of TEXT that starts at or after START and ends at or before
// LAST_INDEX, or LAST_INDEX + 1 when there is none (an empty TEXT has none). STREAM must
// have a segment (UseBuffer); the scan moves it to START and leaves it at the hit's start.
// With WHOLE_WORD a hit counts only when the characters on either side of it, where there
// are any, are not word characters (IS_WORD_CHAR); a rejected hit makes the search go on
// one character after its start, so that a word overlapping it is still found. The scan
// walks the segments from the stream's place in place: nothing is copied and nothing
// allocated unless the skip tables are built.
int32_t BMSearchStream(TEdStream& stream, int32_t lastIndex, std::string_view text, int32_t start, bool matchCase,
                       bool wholeWord, TSkipTable& table, const TWordCharTest& isWordChar);

// The index of the first hit of TEXT in MODEL's text at or after index START, or -1 (an empty
// TEXT, or a START at or past the end, has none); MATCH_CASE, WHOLE_WORD and IS_WORD_CHAR as
// BMSearchStream's. The model's search stream, made by its first search and then kept, is
// placed on the segment of START through the position index, so that moving it there walks
// nothing; the skip tables are the model's.
int32_t FindInText(TEditModel& model, std::string_view text, int32_t start, bool matchCase, bool wholeWord,
                   const TWordCharTest& isWordChar);
