/*
 * Checks that TSM_Base::Assign copies a value between objects of the same descendant, and that it
 * refuses an object of an unrelated class with a message naming both classes.
 */
#include "base/sm_base.h"

#include <gtest/gtest.h>

#include "base/stream_primitives.h"

namespace {
// Only the stream form is defined here, so Assign's copy must pass through SaveToStream and
// LoadFromStream.
class TNumber : public TSM_Base {
 public:
  int32_t value = 0;
  void SaveToStream(TStream& s) const override { SWriteLongint(s, value); }
  void LoadFromStream(TStream& s) override { value = SReadLongint(s); }
  const char* ClassName() const override { return "TNumber"; }
};

// Not a TSM_Base; its ClassName supplies the first name in the refusal message.
class TStringList : public TObject {
 public:
  const char* ClassName() const override { return "TStringList"; }
};
}  // namespace

TEST(SMBase, AssignCopiesThroughTheStreamForm) {
  TNumber a, b;
  a.value = 42;
  b.Assign(a);
  EXPECT_EQ(b.value, 42);
}

TEST(SMBase, AssignFromAForeignObjectNamesBothClasses) {
  TNumber b;
  b.value = 7;
  TStringList list;
  try {
    b.Assign(list);
    FAIL();
  } catch (const EVizodiVidu& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TStringList to TNumber");
  }
  // A refused Assign leaves the target's value unchanged.
  EXPECT_EQ(b.value, 7);
}
