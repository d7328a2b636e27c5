#include "cgi/form/html_form_parser.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>

#include "base/lines_text.h"
#include "cgi/form/form_charset.h"
#include "cgi/form/html_character_references.h"
#include "cgi/form/text_index.h"
#include "platform/paths.h"
#include "platform/stream.h"

namespace {
constexpr size_t npos = std::string_view::npos;
constexpr std::string_view kBlanks = " \t\r\n";

using Spellings = std::array<std::string_view, 5>;
constexpr Spellings kName = {"name=", "NAME=", "Name=", "name =", "NAME ="};
constexpr Spellings kValue = {"value=", "VALUE=", "Value=", "value =", "VALUE ="};
constexpr Spellings kType = {"type=", "TYPE=", "Type=", "type =", "TYPE ="};

std::string_view Cut(std::string_view text) { return text.substr(0, kMaxAttributeText); }
std::string Cut(std::string text) {
  if (text.size() > kMaxAttributeText) text.resize(kMaxAttributeText);
  return text;
}

bool IsBlank(char c) { return kBlanks.find(c) != npos; }

// The ">" that ends the tag at P as a browser's tokenizer finds it: a ">" inside a quoted
// attribute value is part of the value. npos when a "<" outside a quoted value, an unclosed
// quote or the end of the text comes first: the tag is then read up to its first ">".
size_t QuotedTagEnd(std::string_view html, size_t p) {
  enum { kName, kBeforeName, kAfterName, kBeforeValue, kUnquoted, kAfterQuoted } state = kName;
  for (size_t i = p + 1; i < html.size(); ++i) {
    const char c = html[i];
    if (c == '>') return i;
    if (c == '<') return npos;
    const bool blank = IsBlank(c);
    switch (state) {
      case kName:
        if (blank) state = kAfterName;
        else if (c == '/') state = kBeforeName;
        else if (c == '=') state = kBeforeValue;
        break;
      case kBeforeName:
        if (!blank && c != '/') state = kName;
        break;
      case kAfterName:
        if (c == '=') state = kBeforeValue;
        else if (c == '/') state = kBeforeName;
        else if (!blank) state = kName;
        break;
      case kBeforeValue:
        if (c == '"' || c == '\'') {
          i = html.find(c, i + 1);
          if (i == npos) return npos;
          state = kAfterQuoted;
        } else if (!blank) {
          state = kUnquoted;
        }
        break;
      case kUnquoted:
        if (blank) state = kBeforeName;
        break;
      case kAfterQuoted:
        state = blank || c == '/' ? kBeforeName : kName;
        break;
    }
  }
  return npos;
}

class TFormScanner {
 public:
  TFormScanner(std::string_view html, TFormFieldTable& table)
      : html_(html), index_(html), table_(table), charset_(FormCharset(html)) {}

  TFormParseResult Run() {
    table_.BeginParse();
    result_.charset = charset_;
    for (size_t p = html_.find('<'); p != npos; p = html_.find('<', p + 1)) {
      if (html_.compare(p, 3, "<!-") == 0) {
        size_t end = html_.find("->", p + 3);
        if (end == npos) break;
        p = end + 1;  // the next search starts right after the "->"
        continue;
      }
      // The tag runs to its first ">" (or to the end of the text).
      if (!gtSearched_ || (gt_ != npos && gt_ < p)) {
        gt_ = html_.find('>', p);
        gtSearched_ = true;
      }
      size_t end = gt_ == npos ? html_.size() : gt_;
      std::string_view tag = html_.substr(p, end - p);
      if (StartsText("</form", tag)) break;
      void (TFormScanner::*handler)(size_t, size_t) = nullptr;
      if (StartsText("<select", tag))
        handler = &TFormScanner::Select;
      else if (StartsText("<option", tag))
        handler = &TFormScanner::Option;
      else if (StartsText("<textarea", tag))
        handler = &TFormScanner::TextArea;
      else if (StartsText("<input", tag))
        handler = &TFormScanner::Input;
      if (!handler) continue;
      // A "<" inside a quoted value of a field tag starts no tag: the scan goes on after it.
      const size_t quotedEnd = QuotedTagEnd(html_, p);
      if (quotedEnd != npos) end = quotedEnd;
      direct_ = p >= directEnd_;
      if (direct_) directEnd_ = end;
      (this->*handler)(p, end);
      if (quotedEnd != npos) p = quotedEnd;
      if (resumeAt_ != npos) {
        // A text area's content is text: no tag inside it is read.
        if (resumeAt_ >= html_.size()) break;
        p = std::max(p, resumeAt_ - 1);
        resumeAt_ = npos;
      }
    }
    result_.tableFull = table_.tableFull;
    return std::move(result_);
  }

 private:
  // Searches in [FROM, TO) of the current field tag. Tags that do not overlap are searched
  // directly, so each byte is looked at a bounded number of times; a tag that starts inside
  // the previous one (a "<" before its ">") goes through the index instead.
  size_t Find(std::string_view pattern, size_t from, size_t to) {
    if (!direct_) return index_.Find(pattern, from, to);
    if (from >= to) return npos;
    size_t at = html_.substr(from, to - from).find(pattern);
    return at == npos ? npos : from + at;
  }

  size_t FindAnyOf(std::string_view chars, size_t from, size_t to) {
    if (!direct_) return index_.FindAnyOf(chars, from, to);
    if (from >= to) return npos;
    size_t at = html_.substr(from, to - from).find_first_of(chars);
    return at == npos ? npos : from + at;
  }

  bool Contains(size_t from, size_t to, const std::array<std::string_view, 3>& words) {
    for (auto w : words)
      if (Find(w, from, to) != npos) return true;
    return false;
  }

  // The value of the first spelling that occurs in the tag [FROM, TO); nothing when none
  // occurs or when the value's closing quote is missing.
  std::optional<std::string_view> Attribute(const Spellings& spellings, size_t from, size_t to) {
    for (auto spelling : spellings) {
      size_t at = Find(spelling, from, to);
      if (at == npos) continue;
      size_t v = at + spelling.size();
      while (v < to && kBlanks.find(html_[v]) != npos) ++v;
      if (v >= to) return std::string_view();
      char quote = html_[v];
      if (quote == '"' || quote == '\'') {
        size_t close = Find(std::string_view(&html_[v], 1), v + 1, to);
        if (close == npos) return std::nullopt;
        return Cut(html_.substr(v + 1, close - v - 1));
      }
      size_t blank = FindAnyOf(kBlanks, v + 1, to);
      return Cut(html_.substr(v, (blank == npos ? to : blank) - v));
    }
    return std::nullopt;
  }

  // Adds the occurrence under the current field's HTML name; false when it was refused.
  bool Add(int type, std::string_view value, int selected, int buttonKind) {
    std::string name = "$" + currentName_;
    int before = table_.Count();
    int added = table_.AddFormField(name, type, value, selected, buttonKind);
    return !(added == 1 && table_.Count() == before);
  }

  // A named field tag: it becomes the current field and enters the lists. The name is the one
  // the browser sends: its character references resolved, its line breaks as CR LF.
  void AddNamed(std::string_view written, int type, std::string_view value, int selected, int buttonKind) {
    bool nonAscii = false;
    currentName_ = Cut(WithCrLfLineBreaks(ResolveCharacterReferences(written, &nonAscii)));
    seenName_ = true;
    currentLeftOut_ = nonAscii && !IsUtf8Charset(charset_);
    if (currentLeftOut_) {
      // The browser sends such a character in the form's own charset, which the script
      // cannot be told here: the field is left out, and the wizard says so.
      std::string reason = "its name refers to a character outside ASCII, and the form's charset is " + charset_;
      if (leftOutNames_.insert(currentName_).second) result_.leftOut.push_back({std::string(written), reason});
      return;
    }
    if (!Add(type, value, selected, buttonKind)) return;
    const validate_rec& r = table_.At(table_.lastFieldIndex);
    if (listed_.insert(r.perlName).second) result_.fields.push_back({r.perlName, r.HasRule()});
  }

  void Select(size_t from, size_t to) {
    currentValue_.clear();
    currentType_ = Contains(from, to, {"multiple", "MULTIPLE", "Multiple"}) ? ftMultiple : ftSelect;
    if (auto name = Attribute(kName, from, to)) AddNamed(*name, currentType_, "", selected_, bkNone);
  }

  void Option(size_t from, size_t to) {
    selected_ = Contains(from, to, {"selected", "SELECTED", "Selected"}) ? 1 : 0;
    if (auto value = Attribute(kValue, from, to)) {
      currentValue_ = Cut(ResolveCharacterReferences(*value));
    } else {
      // The text after the tag, up to the next tag and the end of its line.
      size_t start = to < html_.size() ? to + 1 : to;
      size_t lt = Find("<", start, html_.size());
      size_t stop = lt == npos ? html_.size() : lt;
      size_t lineEnd = FindAnyOf("\r\n", start, stop);
      if (lineEnd != npos) stop = lineEnd;
      currentValue_ = Cut(ResolveCharacterReferences(html_.substr(start, stop - start)));
    }
    if (!seenName_ || currentLeftOut_) return;
    Add(currentType_, currentValue_, selected_, bkNone);
  }

  // The first "</textarea" (any case) at or after FROM; npos when there is none. Remembered,
  // so that many text areas without an end tag still make one pass.
  size_t TextAreaEnd(size_t from) {
    if (endTagSearched_ && (endTag_ == npos || endTag_ >= from)) return endTag_;
    endTagSearched_ = true;
    static constexpr std::string_view kEnd = "</textarea";
    for (endTag_ = html_.find("</", from); endTag_ != npos; endTag_ = html_.find("</", endTag_ + 1))
      if (StartsText(kEnd, html_.substr(endTag_, kEnd.size()))) break;
    return endTag_;
  }

  // A text area's value is its content as a browser submits it: up to its end tag (or the
  // end of the text), one line break right after the start tag dropped, character references
  // resolved, line breaks as CR LF.
  void TextArea(size_t from, size_t to) {
    currentType_ = ftTextArea;
    const size_t start = std::min(to + 1, html_.size());
    const size_t stop = std::min(TextAreaEnd(start), html_.size());
    std::string_view content = html_.substr(start, stop - start);
    if (content.starts_with("\r\n")) content.remove_prefix(2);
    else if (content.starts_with('\n') || content.starts_with('\r')) content.remove_prefix(1);
    currentValue_ = Cut(WithCrLfLineBreaks(ResolveCharacterReferences(content)));
    resumeAt_ = stop;
    if (auto name = Attribute(kName, from, to)) AddNamed(*name, ftTextArea, currentValue_, 1, bkNone);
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
      static constexpr Kind kinds[] = {
          {"submit", ftText, bkSubmit, true}, {"image", ftText, bkImage, true},
          {"reset", ftText, bkReset, true},   {"button", ftText, bkButton, true},
          {"text", ftText, bkNone, true},     {"file", ftText, bkNone, true},
          {"hidden", ftHidden, bkNone, true}, {"checkbox", ftCheckBox, bkNone, false},
          {"radio", ftRadio, bkNone, false},
      };
      for (const Kind& k : kinds) {
        if (!SameText(*type, k.word)) continue;
        currentType_ = k.type;
        buttonKind = k.buttonKind;
        if (k.selected) selected_ = 1;
        break;
      }
    } else {
      selected_ = 1;
    }
    currentValue_ = Cut(ResolveCharacterReferences(Attribute(kValue, from, to).value_or(std::string_view())));
    if (auto name = Attribute(kName, from, to)) AddNamed(*name, currentType_, currentValue_, selected_, buttonKind);
  }

  std::string_view html_;
  TTextIndex index_;
  size_t gt_ = npos;  // the first ">" at or after the current "<"
  bool gtSearched_ = false;
  size_t endTag_ = npos;  // the first "</textarea" at or after the last text area
  bool endTagSearched_ = false;
  size_t resumeAt_ = npos;  // where the scan goes on after a text area's content
  bool direct_ = true;    // the current field tag is searched directly
  size_t directEnd_ = 0;  // end of the last field tag searched directly
  TFormFieldTable& table_;
  TFormParseResult result_;
  std::unordered_set<std::string> listed_;
  std::unordered_set<std::string> leftOutNames_;
  std::string charset_;  // the charset the browser submits the form in

  // Scanner state, carried from tag to tag.
  std::string currentName_;  // HTML name of the most recent named field tag
  bool seenName_ = false;    // a field tag with a name has been read
  bool currentLeftOut_ = false;  // the current field is one the script cannot read
  std::string currentValue_;
  int currentType_ = ftText;
  int selected_ = 0;
};
}  // namespace

std::string LeftOutFieldsText(const TFormParseResult& result) {
  if (result.leftOut.empty()) return {};
  std::string text = "The generated script cannot read these fields of the form, so they are left out:";
  for (const TLeftOutField& f : result.leftOut) text += "\n\"" + f.name + "\": " + f.reason + ".";
  return text;
}

TFormParseResult ParseHtmlFormText(std::string_view html, TFormFieldTable& table) {
  return TFormScanner(html, table).Run();
}

TFormParseResult ParseHtmlForm(const std::string& path, TFormFieldTable& table) {
  TMemoryStream file;
  file.LoadFromFile(path);  // before the table is touched: a failed read changes nothing
  return ParseHtmlFormText(file.Bytes(), table);
}
