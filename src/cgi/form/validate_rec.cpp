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
    for (char c : name.substr(1)) body.push_back(IsAsciiAlnum(c) ? c : '_');
  }
  if (body.empty()) body = "field";
  if (body[0] >= '0' && body[0] <= '9') body.insert(body.begin(), '_');
  return "$" + body;
}

validate_rec::validate_rec(std::string_view perlNameGiven)
    : perlName(PerlSafeName(perlNameGiven)),
      fieldName(perlNameGiven.empty() ? std::string() : std::string(perlNameGiven.substr(1))) {}

validate_rec::validate_rec(std::string_view name, int type_, std::string_view value, int selected,
                           int buttonKind_)
    : perlName(PerlSafeName(name)),
      fieldName(name.empty() ? std::string() : std::string(name.substr(1))),
      type(type_),
      buttonKind(buttonKind_),
      options(std::string(value) + std::string(kOptionEnd)),
      defaultValue(selected ? std::string(value) : std::string()) {}

std::string validate_rec::FirstOption() const {
  if (!options) return {};
  size_t end = options->find(kOptionEnd);
  return options->substr(0, end);
}
