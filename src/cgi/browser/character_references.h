#pragma once
// HTML text as a browser reads it: character references decoded.
#include <string>
#include <string_view>

// TEXT with "&#NN;", "&#xHH;" (as UTF-8) and the references a form value commonly holds
// (&amp; &lt; &gt; &quot; &apos; &nbsp;) decoded; anything else, an unknown name or a
// reference without its ";", stays as written.
std::string DecodeCharacterReferences(std::string_view text);
