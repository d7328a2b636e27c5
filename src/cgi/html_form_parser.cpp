/*
 * Reads an HTML form's field tags into a TFormFieldTable and reports which fields it listed. The
 * scanner walks the text from each "<" to the next ">", skips comments, stops at the first
 * "</form" and handles select, option, textarea and input tags. A named tag becomes the current
 * field, and the options that follow add values under its name. Attribute values are found through
 * TTextIndex by a fixed set of spellings and are cut to kMaxAttributeText. ParseHtmlForm loads the
 * file before it touches the table.
 */
#include "cgi/html_form_parser.h"

#include <array>
#include <optional>
#include <unordered_set>

#include "cgi/text_index.h"
#include "platform/stream.h"

namespace {
constexpr size_t npos = std::string_view::npos;
constexpr std::string_view kBlanks = " \t\r\n";

using Spellings = std::array<std::string_view, 5>;
// Only these five spellings are found, so "NaMe=" or "name  =" with two blanks is not.
constexpr Spellings kName = {"name=", "NAME=", "Name=", "name =", "NAME ="};
constexpr Spellings kValue = {"value=", "VALUE=", "Value=", "value =", "VALUE ="};
constexpr Spellings kType = {"type=", "TYPE=", "Type=", "type =", "TYPE ="};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool StartsNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

std::string_view Cut(std::string_view text) { return text.substr(0, kMaxAttributeText); }

class TFormScanner {
 public:
  TFormScanner(std::string_view html, TFormFieldTable& table) : html_(html), index_(html), table_(table) {}

  TFormParseResult Run() {
    table_.BeginParse();
    for (size_t p = html_.find('<'); p != npos; p = html_.find('<', p + 1)) {
      // A comment opened by "<!-" is skipped up to its "->"; an unclosed comment ends the scan, so
      // no tag after it is read.
      if (html_.compare(p, 3, "<!-") == 0) {
        size_t end = html_.find("->", p + 3);
        if (end == npos) break;
        p = end + 1;  // the next search starts right after the "->"
        continue;
      }
      // The tag runs to its first ">" (or to the end of the text).
      size_t gt = index_.Find(">", p, html_.size());
      size_t end = gt == npos ? html_.size() : gt;
      std::string_view tag = html_.substr(p, end - p);
      // Nothing after the first closing form tag is read.
      if (StartsNoCase(tag, "</form")) break;
      if (StartsNoCase(tag, "<select"))
        Select(p, end);
      else if (StartsNoCase(tag, "<option"))
        Option(p, end);
      else if (StartsNoCase(tag, "<textarea"))
        TextArea(p, end);
      else if (StartsNoCase(tag, "<input"))
        Input(p, end);
    }
    result_.tableFull = table_.tableFull;
    return std::move(result_);
  }

 private:
  bool Contains(size_t from, size_t to, const std::array<std::string_view, 3>& words) {
    for (auto w : words)
      if (index_.Find(w, from, to) != npos) return true;
    return false;
  }

  // The value of the first spelling that occurs in the tag [FROM, TO); nothing when none
  // occurs or when the value's closing quote is missing.
  std::optional<std::string_view> Attribute(const Spellings& spellings, size_t from, size_t to) {
    for (auto spelling : spellings) {
      size_t at = index_.Find(spelling, from, to);
      if (at == npos) continue;
      size_t v = at + spelling.size();
      while (v < to && kBlanks.find(html_[v]) != npos) ++v;
      // A spelling followed only by blanks up to the end of the tag gives an empty value, not
      // nothing.
      if (v >= to) return std::string_view();
      char quote = html_[v];
      if (quote == '"' || quote == '\'') {
        // The closing quote must match the opening one, so an apostrophe inside a double-quoted
        // value stays part of that value.
        size_t close = index_.Find(std::string_view(&html_[v], 1), v + 1, to);
        if (close == npos) return std::nullopt;
        return Cut(html_.substr(v + 1, close - v - 1));
      }
      // An unquoted value runs to the next blank or to the end of the tag, so name=age> gives
      // "age".
      size_t blank = index_.FindAnyOf(kBlanks, v + 1, to);
      return Cut(html_.substr(v, (blank == npos ? to : blank) - v));
    }
    return std::nullopt;
  }

  // Adds the occurrence under the current field's HTML name; false when it was refused.
  bool Add(int type, std::string_view value, int selected, int buttonKind) {
    std::string name = "$" + currentName_;
    int before = table_.Count();
    int added = table_.AddFormField(name, type, value, selected, buttonKind);
    // An AddFormField result of 1 with an unchanged count is read as a refusal; every other result
    // counts as accepted.
    return !(added == 1 && table_.Count() == before);
  }

  // A named field tag: it becomes the current field and enters the lists.
  void AddNamed(std::string_view name, int type, std::string_view value, int selected, int buttonKind) {
    currentName_.assign(name);
    seenName_ = true;
    if (!Add(type, value, selected, buttonKind)) return;
    const validate_rec& r = table_.At(table_.lastFieldIndex);
    // Each perlName enters result_.fields once, however many tags share it.
    if (listed_.insert(r.perlName).second) result_.fields.push_back({r.perlName, r.HasRule()});
  }

  void Select(size_t from, size_t to) {
    currentValue_.clear();
    // Any of the three spellings anywhere in the tag makes the list ftMultiple.
    currentType_ = Contains(from, to, {"multiple", "MULTIPLE", "Multiple"}) ? ftMultiple : ftSelect;
    // The select itself enters the table with an empty value, and its options add the values.
    if (auto name = Attribute(kName, from, to)) AddNamed(*name, currentType_, "", selected_, bkNone);
  }

  void Option(size_t from, size_t to) {
    selected_ = Contains(from, to, {"selected", "SELECTED", "Selected"}) ? 1 : 0;
    if (auto value = Attribute(kValue, from, to)) {
      currentValue_.assign(*value);
    } else {
      // The text after the tag, up to the next tag and the end of its line.
      size_t start = to < html_.size() ? to + 1 : to;
      size_t lt = index_.Find("<", start, html_.size());
      size_t stop = lt == npos ? html_.size() : lt;
      size_t lineEnd = index_.FindAnyOf("\r\n", start, stop);
      if (lineEnd != npos) stop = lineEnd;
      currentValue_.assign(Cut(html_.substr(start, stop - start)));
    }
    // Options that come before any named tag are read but not added.
    if (!seenName_) return;
    // The option is added under currentName_, the latest named tag of any kind.
    Add(currentType_, currentValue_, selected_, bkNone);
  }

  void TextArea(size_t from, size_t to) {
    currentType_ = ftTextArea;
    currentValue_.clear();
    if (auto name = Attribute(kName, from, to)) AddNamed(*name, ftTextArea, "", 0, bkNone);
  }

  void Input(size_t from, size_t to) {
    selected_ = Contains(from, to, {"checked", "CHECKED", "Checked"}) ? 1 : 0;
    int buttonKind = bkNone;
    currentType_ = ftText;
    if (auto type = Attribute(kType, from, to)) {
      struct Kind {
        std::string_view word;
        int type, buttonKind;
        bool selected;  // counts as selected whatever "checked" says
      };
      // Buttons and text, file and hidden inputs always count as selected, while checkboxes and
      // radios keep what "checked" said. An unknown type stays ftText and keeps the checked state.
      static constexpr Kind kinds[] = {
          {"submit", ftText, bkSubmit, true}, {"image", ftText, bkImage, true},
          {"reset", ftText, bkReset, true},   {"button", ftText, bkButton, true},
          {"text", ftText, bkNone, true},     {"file", ftText, bkNone, true},
          {"hidden", ftHidden, bkNone, true}, {"checkbox", ftCheckBox, bkNone, false},
          {"radio", ftRadio, bkNone, false},
      };
      for (const Kind& k : kinds) {
        if (!EqualNoCase(*type, k.word)) continue;
        currentType_ = k.type;
        buttonKind = k.buttonKind;
        if (k.selected) selected_ = 1;
        break;
      }
    } else {
      // An input without a type is taken as a selected text field.
      selected_ = 1;
    }
    currentValue_.assign(Attribute(kValue, from, to).value_or(std::string_view()));
    if (auto name = Attribute(kName, from, to)) AddNamed(*name, currentType_, currentValue_, selected_, buttonKind);
  }

  std::string_view html_;
  TTextIndex index_;
  TFormFieldTable& table_;
  TFormParseResult result_;
  std::unordered_set<std::string> listed_;

  // Scanner state, carried from tag to tag.
  std::string currentName_;  // HTML name of the most recent named field tag
  bool seenName_ = false;    // a field tag with a name has been read
  std::string currentValue_;
  int currentType_ = ftText;
  int selected_ = 0;
};
}  // namespace

TFormParseResult ParseHtmlFormText(std::string_view html, TFormFieldTable& table) {
  return TFormScanner(html, table).Run();
}

TFormParseResult ParseHtmlForm(const std::string& path, TFormFieldTable& table) {
  TMemoryStream file;
  file.LoadFromFile(path);  // before the table is touched: a failed read changes nothing
  return ParseHtmlFormText(file.Bytes(), table);
}
