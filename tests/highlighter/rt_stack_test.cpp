#include "highlighter/rt_stack.h"

#include <gtest/gtest.h>

TEST(RTStack, PopsTheLastPushedSetFirst) {
  TRTStack stack;
  TStateSet first{}, second{}, out{};
  first.Include(0);
  second.Include(255);
  stack.PushState(first);
  stack.PushState(second);
  stack.PopState(out);
  EXPECT_EQ(out, second);
  stack.PopState(out);
  EXPECT_EQ(out, first);
  try {
    stack.PopState(out);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Stack underflow");
  }
}

TEST(RTStack, ItemsLeftOnTheStackAreFreedWithIt) {
  TRTStack stack;  // LeakSanitizer checks that the copies go with it
  TStateSet set{};
  for (int i = 0; i < 10; ++i) stack.PushState(set);
  TStateSet pushed = set;
  pushed.Include(9);
  stack.PushState(pushed);
  // The copy is private: changing the caller's set changes nothing on the stack.
  pushed.Exclude(9);
  TStateSet out{};
  stack.PopState(out);
  EXPECT_TRUE(out.Contains(9));
}
