#pragma once
// Reads the fields of an HTML form into the form field table: a single forward pass over
// the text that finds <select>, <option>, <textarea> and <input> tags up to the first
// </form, and reads their name, value and type attributes by plain substring search.
#include <string>
#include <string_view>
#include <vector>

#include "cgi/form/form_field_table.h"

// Shown after a parse that had to refuse fields (captioned "Quillmate", OK button).
inline constexpr const char* kTooManyFieldsText =
    "Your form contains too many fields. Quillmate will simulate only the first 300.";

// One entry of the wizard's field lists, in the order the fields were first met.
struct TFieldListEntry {
  std::string perlName;
  bool hasRule = false;  // the third list shows the name followed by " (v)"
};

// A field the generated script could not read under the name the browser sends.
struct TLeftOutField {
  std::string name;    // as written in the form
  std::string reason;  // why, in words for the user
};

struct TFormParseResult {
  std::vector<TFieldListEntry> fields;
  bool tableFull = false;
  std::vector<TLeftOutField> leftOut;
  std::string charset;  // the charset the browser submits the form in
};

// The message that names the fields a parse left out, one line each; empty when none.
std::string LeftOutFieldsText(const TFormParseResult& result);

// Longest name or value the parser takes from a tag; longer ones are cut.
inline constexpr size_t kMaxAttributeText = 4999;

// Parses HTML into TABLE: every record first counts as gone, then the fields met are added
// or merged. Names and values are read as a browser reads them: character references
// resolved, and a ">" inside a quoted value is part of the value; a name's line breaks are
// CR LF, as a browser submits them. A text area's value (and default) is its content, sent as
// a browser sends it; no tag inside that content is read.
TFormParseResult ParseHtmlFormText(std::string_view html, TFormFieldTable& table);

// Reads the file at PATH and parses it. A file that cannot be read raises EFOpenError
// (or EReadError) and leaves the table exactly as it was.
TFormParseResult ParseHtmlForm(const std::string& path, TFormFieldTable& table);
