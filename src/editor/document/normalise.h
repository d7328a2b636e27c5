#pragma once
// Normalisation of text entering an editor: every line break (CR LF, LF CR, lone LF,
// lone CR) becomes one CR; every other byte stays as it is, control characters and NUL
// included (the editor shows them as symbols and saves them unchanged).
#include <cstddef>
#include <string>
#include <string_view>

// Normalises SRC into DST (which must hold SRC.size() characters) and answers the number
// of characters written. CONSUMED receives how much of SRC was used: when MORE text follows
// SRC and SRC ends with a line-break character that could pair with the next one, that
// character is left for the next call, so a pair is never cut in two.
size_t NormaliseChunk(std::string_view src, bool more, char* dst, size_t& consumed);

// The whole of TEXT normalised.
std::string NormaliseText(std::string_view text);
