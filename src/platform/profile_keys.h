#pragma once
// A key of an ini section bound to a field of a record: its name, how its value is read and
// written, its default and its read buffer. The owner of a record gives one table of such
// keys, in the order they are written, and the file that stores the record walks the table,
// so that every key is spelled once.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

enum class TProfileKeyForm {
  Int,     // read as an integer (leading digits, else the default), written "%d"
  Flag,    // read as an integer, written "1" (non-zero) or "0"
  Bool,    // read as 1 (non-zero) or 0, written "1" or "0"
  Choice,  // read as an integer; written "%d" when it is one of the choices 0 to count - 1,
           // else as the default
  Text,    // read cut to max - 1 characters, written as it stands
};

template <class R>
struct TProfileKey {
  std::string_view name;
  TProfileKeyForm form;
  // A text field that is optional reads as set and is written empty when it holds nothing.
  std::variant<int R::*, std::string R::*, std::optional<std::string> R::*> field;
  int intDefault = 0;
  std::string_view textDefault = {};
  size_t max = 0;           // Text: the read buffer; Choice: the count of choices
  bool emptyKeeps = false;  // Text: an empty or missing value leaves the field as it is
};

template <class R>
constexpr TProfileKey<R> IntKey(std::string_view name, int R::*field, int def = 0) {
  return {name, TProfileKeyForm::Int, field, def};
}
template <class R>
constexpr TProfileKey<R> FlagKey(std::string_view name, int R::*field, int def = 0) {
  return {name, TProfileKeyForm::Flag, field, def};
}
template <class R>
constexpr TProfileKey<R> BoolKey(std::string_view name, int R::*field, int def = 0) {
  return {name, TProfileKeyForm::Bool, field, def};
}
template <class R>
constexpr TProfileKey<R> ChoiceKey(std::string_view name, int R::*field, int count, int def = 0) {
  return {name, TProfileKeyForm::Choice, field, def, {}, static_cast<size_t>(count)};
}
template <class R>
constexpr TProfileKey<R> TextKey(std::string_view name, std::string R::*field, size_t max,
                                 std::string_view def = {}) {
  return {name, TProfileKeyForm::Text, field, 0, def, max};
}
template <class R>
constexpr TProfileKey<R> TextKey(std::string_view name, std::optional<std::string> R::*field, size_t max) {
  return {name, TProfileKeyForm::Text, field, 0, {}, max};
}
// A text key whose empty or missing value keeps what the record holds (its default).
template <class R>
constexpr TProfileKey<R> TextKeepKey(std::string_view name, std::string R::*field, size_t max,
                                     std::string_view def = {}) {
  return {name, TProfileKeyForm::Text, field, 0, def, max, true};
}

// The text a key of FORM is written with for VALUE.
template <class R>
std::string FormatProfileInt(const TProfileKey<R>& key, int value) {
  switch (key.form) {
    case TProfileKeyForm::Flag:
    case TProfileKeyForm::Bool: return value != 0 ? "1" : "0";
    case TProfileKeyForm::Choice:
      return std::to_string(value >= 0 && static_cast<size_t>(value) < key.max ? value : key.intDefault);
    default: return std::to_string(value);
  }
}
// The value a key of FORM gives for the integer READ from the file.
template <class R>
int ProfileIntValue(const TProfileKey<R>& key, int read) {
  return key.form == TProfileKeyForm::Bool ? (read != 0 ? 1 : 0) : read;
}
