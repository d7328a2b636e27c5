#pragma once
// The bracket matcher's scan: from a bracket, forward for an opening one, backward for a
// closing one, counting depth over the same character and its partner only (quotes,
// comments and strings are not special). It walks the document's segments in place, in
// the control's own positions (one CR per line end).
#include <cstdint>

class TTextStore;

// The partner of an opening or closing bracket of "()", "<>", "[]", "{}"; 0 for others.
char BracketPartnerChar(char bracket);
bool IsOpeningBracket(char c);
// The position of the partner of BRACKET standing at POS of STORE's text; -1 when it has
// none (or BRACKET is no bracket).
int32_t ScanBracketPartner(const TTextStore& store, int32_t pos, char bracket);
