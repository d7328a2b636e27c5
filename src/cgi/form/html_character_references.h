#pragma once
// Attribute text of a form as a browser reads and submits it: character references resolved
// the way the HTML parser resolves them, and line breaks in the form the browser sends.
#include <span>
#include <string>
#include <string_view>

struct THtmlNamedReference {
  std::string_view name;  // without "&"; ends in ";" but for the legacy names
  std::string_view text;  // UTF-8
};

// Every named reference, sorted by name.
std::span<const THtmlNamedReference> HtmlNamedReferences();

// TEXT, an attribute value as written, with its character references resolved as a browser
// resolves them in an attribute: numeric ones ("&#34;", "&#x22;", the ";" optional) and named
// ones ("&quot;"; a legacy name without ";" only when no letter, digit or "=" follows).
// Anything else stays as written. Resolved characters are UTF-8; NONASCII, when given, is set
// when one of them lies outside ASCII.
std::string ResolveCharacterReferences(std::string_view text, bool* nonAscii = nullptr);

