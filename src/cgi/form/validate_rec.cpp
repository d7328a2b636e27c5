/*
 * Builds validate_rec records and the project-file keys they are saved under. Both constructors
 * derive perlName through PerlSafeName and fieldName by dropping the name's first character. After
 * a record is read from its section, ResolveStoredMaxLength gives a stored maximum of -1 its
 * meaning.
 */
#include "cgi/form/validate_rec.h"

namespace {
bool IsAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
}  // namespace

std::string PerlSafeName(std::string_view name) {
  std::string body;
  if (!name.empty()) {
    body.reserve(name.size());
    // Each byte is tested alone, so each byte of a multibyte character becomes its own "_".
    for (char c : name.substr(1)) body.push_back(IsAsciiAlnum(c) ? c : '_');
  }
  // This case is also reached for a name that is only its first character, such as "$".
  if (body.empty()) body = "field";
  // The body is never empty here, so its first character can be read.
  if (body[0] >= '0' && body[0] <= '9') body.insert(body.begin(), '_');
  return "$" + body;
}

validate_rec::validate_rec(std::string_view perlNameGiven)
    : perlName(PerlSafeName(perlNameGiven)),
      fieldName(perlNameGiven.empty() ? std::string() : std::string(perlNameGiven.substr(1))) {}

// The options start as VALUE plus its separator, so FirstOption returns VALUE. The default is
// VALUE only when SELECTED is nonzero.
validate_rec::validate_rec(std::string_view name, int type_, std::string_view value, int selected,
                           int buttonKind_)
    : perlName(PerlSafeName(name)),
      fieldName(name.empty() ? std::string() : std::string(name.substr(1))),
      type(type_),
      buttonKind(buttonKind_),
      options(std::string(value) + std::string(kOptionEnd)),
      defaultValue(selected ? std::string(value) : std::string()) {}

std::string validate_rec::FirstOption() const {
  // A record made from a Perl name has no options. Without a separator, find gives npos and substr
  // keeps the whole text.
  if (!options) return {};
  size_t end = options->find(kOptionEnd);
  return options->substr(0, end);
}

namespace {
// Read buffers hold one more byte than the longest text: a bound of 19 characters and a
// message or default of 299 come back whole.
const TProfileKey<validate_rec> kKeys[] = {
    IntKey("c", &validate_rec::kind),
    IntKey("l", &validate_rec::minLength),
    IntKey("mxl", &validate_rec::maxLength, -1),
    TextKeepKey("fname", &validate_rec::fieldName, 256),
    TextKey("b1", &validate_rec::bound1, 20),
    TextKey("b2", &validate_rec::bound2, 20),
    TextKey("e", &validate_rec::errorMessage, 300),
    TextKey("def", &validate_rec::defaultValue, 300),
    TextKey("com", &validate_rec::comment, 255),
    TextKey("opts", &validate_rec::options, 10000),
    IntKey("type", &validate_rec::type),
    IntKey("valid", &validate_rec::valid),
    IntKey("bok", &validate_rec::blankOk),
};
}  // namespace

std::span<const TProfileKey<validate_rec>> ValidateRecKeys() { return kKeys; }

void ResolveStoredMaxLength(validate_rec& r) {
  // A section with l=5 and no mxl gives 5 for both minimum and maximum, which the generator checks
  // as an exact length.
  if (r.maxLength == -1) r.maxLength = r.minLength;
}
