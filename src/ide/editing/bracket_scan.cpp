/*
 * Finds a bracket's partner by walking segment lines and counting depth: forward for an opening
 * bracket, backward for a closing one. The result is an absolute character position, or -1.
 */
#include "ide/editing/bracket_scan.h"

#include "editor/document/text_store.h"

char BracketPartnerChar(char bracket) {
  switch (bracket) {
    case '(': return ')';
    case ')': return '(';
    case '<': return '>';
    case '>': return '<';
    case '[': return ']';
    case ']': return '[';
    case '{': return '}';
    case '}': return '{';
    default: return 0;
  }
}

bool IsOpeningBracket(char c) { return c == '(' || c == '<' || c == '[' || c == '{'; }

int32_t ScanBracketPartner(const TTextStore& store, int32_t pos, char bracket) {
  const char partner = BracketPartnerChar(bracket);
  // An unknown bracket or a position outside the text gives -1 at once.
  if (partner == 0 || pos < 0 || pos >= store.NumChars) return -1;
  int32_t row = 0, start = 0;
  const TLine* line = store.LineAtChar(pos, row, start);
  if (!line) return -1;
  int32_t offset = pos - start;
  // Depth counts the bracket at POS: another BRACKET raises it, a PARTNER lowers it, and reaching
  // 0 is the match. In "(a(b))" from 0, depth is 2 at 2, 1 at 4 and 0 at 5.
  int depth = 1;
  if (IsOpeningBracket(bracket)) {
    // The forward scan starts after the bracket itself.
    ++offset;
    for (;;) {
      const char* data = line->Data();
      for (int32_t i = offset; i < line->Len; ++i) {
        if (data[i] == bracket) {
          ++depth;
        } else if (data[i] == partner && --depth == 0) {
          return start + i;
        }
      }
      // START holds each segment's first position, so start + i is absolute.
      start += line->Len;
      line = line->Next();
      if (!line) break;
      offset = 0;
    }
  } else {
    for (;;) {
      const char* data = line->Data();
      // The backward scan begins just before the bracket; on earlier segments OFFSET is their
      // length, so the scan starts from their last character.
      for (int32_t i = offset - 1; i >= 0; --i) {
        if (data[i] == bracket) {
          ++depth;
        } else if (data[i] == partner && --depth == 0) {
          return start + i;
        }
      }
      line = line->Prev();
      if (!line) break;
      start -= line->Len;
      offset = line->Len;
    }
  }
  return -1;
}
