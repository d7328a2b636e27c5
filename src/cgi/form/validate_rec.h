#pragma once
// One field of an HTML form with the validation rule the CGI wizard keeps for it.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/profile_keys.h"

// Field types (validate_rec::type).
enum : int {
  ftHidden = -2,
  ftGone = -1,  // no longer found in the form
  ftText = 0,   // text, file, password, any other input, a single button
  ftTextArea = 1,
  ftCheckBox = 2,
  ftRadio = 3,  // a radio group, or a button name used more than once
  ftSelect = 4,
  ftMultiple = 5,  // a multiple select, or check boxes sharing a name
};

// Validation kinds (validate_rec::kind).
enum : int { vkAnything = 0, vkNonBlank = 1, vkEmail = 2, vkNumber = 3, vkExact = 4 };

// Button kinds (validate_rec::buttonKind).
enum : int { bkNone = 0, bkSubmit = 1, bkImage = 2, bkReset = 3, bkButton = 4 };

// The separator that ends every value in validate_rec::options.
inline constexpr std::string_view kOptionEnd = "!#!";

// "$" followed by the field name with every character that is not an ASCII letter or digit
// replaced by "_" (first-name gives $first_name); NAME is "$" + the HTML name, its first
// character is not looked at. So that the result is a Perl variable, an empty name becomes
// $field and a name that starts with a digit gets a leading "_" ($_2nd).
std::string PerlSafeName(std::string_view name);

class validate_rec {
 public:
  // From a Perl name (the project load): no rule, type ftGone, no options.
  explicit validate_rec(std::string_view perlNameGiven);
  // From a field occurrence in a form (AddFormField): NAME is "$" + the HTML name.
  validate_rec(std::string_view name, int type, std::string_view value, int selected, int buttonKind);

  // A rule: something for the generated script to check.
  bool HasRule() const { return kind > 0 || minLength > 0 || maxLength > 0; }
  // The first value in options, up to its "!#!"; empty when there are none.
  std::string FirstOption() const;

  std::string perlName;
  std::string fieldName;
  int kind = vkAnything;
  std::string bound1;
  std::string bound2;
  std::string errorMessage;
  int minLength = 0;
  int maxLength = 0;
  int type = ftGone;
  int buttonKind = bkNone;
  std::optional<std::string> options;  // each value followed by "!#!"
  int valid = 1;
  int blankOk = 0;
  std::string defaultValue;
  std::string comment;
};

// The keys of a field's own section in the project file (the section is named after its
// perlName), in the order they are written. A missing or empty `fname` keeps the name the
// record was made with.
std::span<const TProfileKey<validate_rec>> ValidateRecKeys();
// What a record read from its section means by a `mxl` of -1 (none stored): the minimum
// length.
void ResolveStoredMaxLength(validate_rec& r);
