/*
 * Parses box text as an optional sign followed by decimal digits, then applies the 0 to 199 range
 * to margin values and spin steps.
 */
#include "highlighter/options/margin_values.h"

#include "platform/exceptions.h"

int32_t BoxNumber(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  const size_t digits = i;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Stopping early leaves i short of the end, so text that overflows raises EConvertError below.
    if (value > INT32_MAX) break;
  }
  if (i == digits || i != text.size()) throw EConvertError(Format("'%s' is not a valid integer value", text));
  return static_cast<int32_t>(negative ? -value : value);
}

int32_t MarginValue(const std::string& text) {
  int32_t value = -1;
  try {
    value = BoxNumber(text);
  } catch (const EConvertError&) {
  }
  if (value < 0 || value > kMaxMarginValue) throw Exception("0-199 only");
  return value;
}

std::string SpinMarginText(const std::string& text, bool up) {
  int32_t value = 0;
  try {
    value = BoxNumber(text);
  } catch (const EConvertError&) {
    return "1";
  }
  if (up && value < kMaxMarginValue) ++value;
  if (!up && value > 0) --value;
  return std::to_string(value);
}
