/*
 * Checks that LeadingDecimal skips leading blanks, takes one optional sign and the digits right
 * after it, and clamps overflow to INT_MAX or INT_MIN.
 */
#include "platform/leading_decimal.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

TEST(LeadingDecimal, ReadsTheNumberATextStartsWith) {
  const std::vector<std::pair<std::string, std::optional<int>>> cases = {
      {"12abc", 12},       {"  7", 7},        {"\t-3x", -3},      {"+0", 0},
      {"007", 7},          {"", std::nullopt}, {"abc", std::nullopt}, {"-", std::nullopt},
      {"- 4", std::nullopt}, {"x12", std::nullopt}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
  };
  // Streams each text after a failure to name its case.
  for (const auto& [text, expected] : cases) EXPECT_EQ(LeadingDecimal(text), expected) << text;
}
