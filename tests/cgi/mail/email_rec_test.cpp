/*
 * These tests check email_rec's defaults and TMailTable, the table of composed messages.
 * OpenMessage(n) counts from 1 and creates any missing records up to n. It makes record n-1
 * current and returns the record that is already there when one exists. The table takes five
 * records: a sixth Append is refused, and numbers outside 1 to 5 throw. CheckMailEntry reports the
 * first missing text in the order To, From, then Condition, and asks for Condition only when
 * useCondition is set.
 */
#include "cgi/mail/email_rec.h"

#include <gtest/gtest.h>

TEST(EmailRec, NewRecord) {
  email_rec m;
  EXPECT_EQ(m.to, "");
  EXPECT_EQ(m.useCondition, 0);
  EXPECT_FALSE(m.body.has_value());
  EXPECT_EQ(m.enabled, 0);
  EXPECT_EQ(kMailPriorities[static_cast<size_t>(m.priority)], "Normal");
}

TEST(MailTable, OpenMessageCreatesRecordsUpToIt) {
  TMailTable t;
  EXPECT_EQ(t.Count(), 0);
  email_rec& first = t.OpenMessage(1);
  first.to = "a@example.com";
  EXPECT_EQ(t.Count(), 1);
  EXPECT_EQ(t.currentIndex, 0);
  t.OpenMessage(3);
  EXPECT_EQ(t.Count(), 3);
  EXPECT_EQ(t.currentIndex, 2);
  EXPECT_EQ(t.At(1).to, "");
  EXPECT_EQ(&t.OpenMessage(1), &first) << "an existing message is kept";
  EXPECT_EQ(t.At(0).to, "a@example.com");
  EXPECT_EQ(t.Count(), 3);
  EXPECT_THROW(t.OpenMessage(6), std::out_of_range);
  EXPECT_THROW(t.OpenMessage(0), std::out_of_range);
}

TEST(MailTable, AppendAndClear) {
  TMailTable t;
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(t.Append(std::make_unique<email_rec>()));
  EXPECT_FALSE(t.Append(std::make_unique<email_rec>()));
  EXPECT_EQ(t.Count(), 5);
  t.Clear();
  EXPECT_EQ(t.Count(), 0);
  EXPECT_THROW(t.At(0), std::exception);
}

TEST(MailTable, RequiredTextsInOrder) {
  struct Case {
    const char* to;
    const char* from;
    bool useCondition;
    const char* condition;
    const char* message;
  } cases[] = {
      {"", "", true, "", "You must fill in the \"To:\" field"},
      {"x", "", true, "", "You must fill in the \"From:\" field"},
      {"x", "y", true, "", "You must fill in the \"Condition\" field"},
      {"x", "y", false, "", ""},
      {"[$email]", "y", true, "$a", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckMailEntry(c.to, c.from, c.useCondition, c.condition), c.message) << c.to << c.from;
}
