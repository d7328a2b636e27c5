/*
 * These tests check how a field's validation rule moves between a validate_rec and the rule page.
 * ShowFieldRule copies a record onto the page, StorePageValues writes the page back into a record,
 * and RuleListEntry gives the rule list's text, marking a checked field with " (v)". The page
 * keeps edit texts left by the rule shown before it. The stored record takes only what its own
 * kind uses, and its texts are cut to kMaxBoundChars and kMaxErrorMessageChars.
 */
#include "cgi/generator/page2_transfer.h"

#include <gtest/gtest.h>

TEST(RulePage, NumberRuleThenPlainFieldKeepsTheEditsButStoresKindZero) {
  validate_rec number("$age"), plain("$name");
  number.kind = vkNumber;
  number.bound1 = "18";
  number.bound2 = "99";
  TRulePage page;
  ShowFieldRule(number, page);
  EXPECT_EQ(page.kind, vkNumber);
  ShowFieldRule(plain, page);
  EXPECT_EQ(page.kind, vkAnything);
  EXPECT_EQ(page.editMin, "18");
  EXPECT_EQ(page.editMax, "99");
  StorePageValues(page, plain);
  EXPECT_EQ(plain.kind, vkAnything);
  EXPECT_EQ(plain.bound1, "");
  EXPECT_EQ(RuleListEntry(plain), "$name");
  EXPECT_EQ(RuleListEntry(number), "$age (v)");
}

// A length of 0 means no bound and is shown as an empty edit. When both are 0, checkLength is off
// and both edits show "5", yet storing the page gives back 0 and 0.
TEST(RulePage, OneSidedLengthRulesSurviveShowAndStore) {
  struct Case {
    int minLength, maxLength;
    const char* shownMin;
    const char* shownMax;
  } cases[] = {{0, 10, "", "10"}, {3, 0, "3", ""}, {2, 8, "2", "8"}, {0, 0, "5", "5"}};
  for (const auto& c : cases) {
    validate_rec rec("$x");
    rec.minLength = c.minLength;
    rec.maxLength = c.maxLength;
    TRulePage page;
    ShowFieldRule(rec, page);
    EXPECT_EQ(page.checkLength, c.minLength > 0 || c.maxLength > 0);
    EXPECT_EQ(page.editLength, c.shownMin);
    EXPECT_EQ(page.editMaxLength, c.shownMax);
    validate_rec back("$x");
    StorePageValues(page, back);
    EXPECT_EQ(back.minLength, c.minLength);
    EXPECT_EQ(back.maxLength, c.maxLength);
  }
}

TEST(RulePage, StoredTextsFitTheRecordFields) {
  TRulePage page;
  page.kind = vkExact;
  page.editPW = std::string(40, 'p');
  page.errorMessage = std::string(400, 'm');
  validate_rec rec("$pw");
  StorePageValues(page, rec);
  EXPECT_EQ(rec.kind, vkExact);
  EXPECT_EQ(rec.bound1.size(), kMaxBoundChars);
  EXPECT_EQ(rec.errorMessage.size(), kMaxErrorMessageChars);
}
