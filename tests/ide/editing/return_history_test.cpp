/*
 * Tests TReturnHistory, a history of places that is read from its newest end. The test pushes
 * twelve places and pops them until Newest() gives nothing, then checks the order they came back
 * in.
 */
#include "ide/editing/return_history.h"

#include <gtest/gtest.h>

TEST(ReturnHistory, TwelveJumpsComeBackToTheOldestKeptPlaceTwice) {
  TReturnHistory h;
  EXPECT_FALSE(h.Newest());
  for (int i = 1; i <= 12; ++i) h.Push({0, i * 10});
  EXPECT_EQ(h.Count(), 12);
  std::vector<int32_t> back;
  while (auto e = h.Newest()) {
    back.push_back(e->Position);
    h.Pop();
  }
  // The place at 10 never comes back, yet 20 comes back twice. Count() still reported 12 before
  // popping and reports 0 afterwards.
  EXPECT_EQ(back, (std::vector<int32_t>{120, 110, 100, 90, 80, 70, 60, 50, 40, 30, 20, 20}));
  EXPECT_EQ(h.Count(), 0);
}
