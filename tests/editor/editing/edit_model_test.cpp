// The model keeps its selection inside the text and on character boundaries, whoever sets it.
#include <gtest/gtest.h>

#include <string>

#include "editor/control/control_parts.h"
#include "editor/editing/edit_model.h"
#include "editor/editor_fixture.h"

class EditModelTest : public EditorTest {};

// "a" (1 byte), "é" (2), "€" (3), a line end, "😀" (4), "b": every index inside one of
// them belongs to the character that starts before it.
TEST_F(EditModelTest, TheSelectionStaysInsideTheTextAndOnCharacterBoundaries) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\r\xF0\x9F\x98\x80" "b";
  SetText(text);
  TEditModel& model = TControlParts::Model(c);
  ASSERT_EQ(TControlParts::Store(c)->NumChars, 12);
  struct {
    TChRange set, held;
  } cases[] = {
      {{-5, -1}, {0, 0}},     // before the text
      {{13, 40}, {12, 12}},   // past its end
      {{2, 2}, {1, 1}},       // inside "é"
      {{4, 5}, {3, 3}},       // inside "€", both ends
      {{5, 9}, {3, 7}},       // anchor in "€", caret in "😀" on the next row
      {{10, 2}, {7, 1}},      // a backward selection keeps its direction
      {{1, 11}, {1, 11}},     // ends on boundaries stay where they are
      {{0, 12}, {0, 12}},
  };
  for (const auto& k : cases) {
    model.SetSelection(k.set);
    EXPECT_EQ(model.Selection(), k.held) << k.set.Start << ", " << k.set.End;
  }
  // The control's own way in (the selection message) holds to it too.
  Select(2, 9);
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{1, 7}));
  EXPECT_EQ(c.TextRange(1, 7), "\xC3\xA9\xE2\x82\xAC\r");
}

// A byte of 128 or above that begins no sequence is a character of its own: an index after
// it is a boundary.
TEST_F(EditModelTest, AStrayByteIsACharacterOfItsOwn) {
  SetText("x\xA9y\xC3");
  TEditModel& model = TControlParts::Model(c);
  for (int32_t i = 0; i <= 4; ++i) {
    model.SetSelection({i, i});
    EXPECT_EQ(model.Selection(), (TChRange{i, i})) << i;
  }
}

// The model edits by the settings the control uses at the moment: those of another language
// once the control takes them up, and as they are changed in place by anyone sharing them.
TEST_F(EditModelTest, EditsFollowTheSettingsInUse) {
  SetText("\tx\r");
  TEditModel& model = TControlParts::Model(c);
  TCustomVizodiVidu other;
  other.OwnSettings().TabDefault = 8;
  other.OwnSettings().IndentStep = 3;
  other.OwnSettings().Options |= smoUseTAB | smoSmartFill;
  TControlParts::Slots(c).FSettings = &other.OwnSettings();  // the language of OTHER
  EXPECT_EQ(model.ColumnOfIndex(1), 8);
  EXPECT_EQ(c.ColumnOfIndex(1), 8);
  EXPECT_EQ(model.FormPadding(0, 10, true), "\t  ");
  other.OwnSettings().TabDefault = 2;  // changed where every editor of the language reads it
  EXPECT_EQ(model.ColumnOfIndex(1), 2);
  Select(0, 2);
  c.DoIndent(0, 0);
  EXPECT_EQ(c.Text(), "   \tx\r");
  TControlParts::Slots(c).FSettings = &c.OwnSettings();
  EXPECT_EQ(model.ColumnOfIndex(4), 4);
}
