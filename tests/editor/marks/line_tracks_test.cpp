// Line tracks stay with their segments through edits and report where they are.
#include <gtest/gtest.h>

#include "editor/control/control_parts.h"
#include "editor/editor_fixture.h"

class LineTracksTest : public EditorTest {
 protected:
  LineTracksTest() {
    c.OnTrackAdd = [this](TObject*, int32_t id) { added.push_back(id); };
    c.OnTrackFree = [this](TObject*, int32_t id) { freed.push_back(id); };
  }
  ~LineTracksTest() override { c.OnTrackFree = nullptr; }  // the vectors go before the control
  std::vector<int32_t> added, freed;
};

TEST_F(LineTracksTest, TracksFollowTheirRows) {
  SetText("alpha\rbeta\rgamma\r");
  EXPECT_EQ(c.AddLineTrack(0, 1), -1);
  EXPECT_EQ(c.AddLineTrack(9, 1), -1);
  int32_t onBeta = c.AddLineTrack(2, 100);
  int32_t alsoBeta = c.AddLineTrack(2, 101);
  int32_t onGamma = c.AddLineTrack(3, 200);
  EXPECT_EQ(added, (std::vector<int32_t>{onBeta, alsoBeta, onGamma}));
  EXPECT_EQ(c.GetLineTrackData(alsoBeta), 101);
  c.SetLineTrackData(alsoBeta, 102);
  EXPECT_EQ(c.GetLineTrackData(alsoBeta), 102);

  // Two rows inserted above: the tracks move down with their rows.
  Select(0, 0);
  Replace("new\rrows\r");
  EXPECT_EQ(c.LineTrackIDToLineNo(onBeta), 4);
  EXPECT_EQ(c.LineTrackIDToLineNo(onGamma), 5);
  // Typing at the start of a row keeps the row's track.
  Select(c.Perform(EM_LINEINDEX, 3, 0), c.Perform(EM_LINEINDEX, 3, 0));
  Type('B');
  EXPECT_EQ(c.LineTrackIDToLineNo(onBeta), 4);
  // Deleting the first character of a row keeps it too.
  int32_t start = c.Perform(EM_LINEINDEX, 3, 0);
  Select(start, start + 1);
  Replace("");
  EXPECT_TRUE(c.IsLineTrackIDValid(onBeta));

  EXPECT_EQ(c.GetFirstLineTrackID(), onBeta);
  EXPECT_EQ(c.NextLineTrackID(onBeta), alsoBeta);
  EXPECT_EQ(c.NextLineTrackID(alsoBeta), onGamma);
  EXPECT_EQ(c.NextLineTrackID(onGamma), -1);
  EXPECT_EQ(c.GetFirstTrackIDOnLine(5), onGamma);
  EXPECT_EQ(c.GetFirstTrackIDOnLine(1), -1);
}

TEST_F(LineTracksTest, AJoinKeepsOnlyTheTrackWhereTheDeletionStarts) {
  SetText("one\rtwo\rthree");
  int32_t one = c.AddLineTrack(1, 1);
  int32_t two = c.AddLineTrack(2, 2);
  Select(2, 5);  // "e\rt": joins rows one and two, characters of row one remain
  Replace("");
  EXPECT_TRUE(c.IsLineTrackIDValid(one));
  EXPECT_FALSE(c.IsLineTrackIDValid(two));
  EXPECT_EQ(freed, (std::vector<int32_t>{two}));
  EXPECT_EQ(c.LineTrackIDToLineNo(one), 1);
}

TEST_F(LineTracksTest, RemovingAndClearing) {
  SetText("a\rb\rc");
  int32_t a = c.AddLineTrack(1, 0);
  int32_t b = c.AddLineTrack(2, 0);
  int32_t b2 = c.AddLineTrack(2, 0);
  c.RemoveLineTrack(a);
  EXPECT_EQ(freed, (std::vector<int32_t>{a}));
  EXPECT_FALSE(c.IsLineTrackIDValid(a));
  try {
    c.RemoveLineTrack(a);
    FAIL();
  } catch (const EVizodiVidu& e) {
    EXPECT_EQ(e.Message(), Format("Invalid track ID (%d)", a));
  }
  EXPECT_THROW(c.GetLineTrackData(a), EVizodiVidu);
  EXPECT_THROW(c.LineTrackIDToLineNo(12345), EVizodiVidu);
  c.ClearLineTracks();
  // Each segment's items go last first.
  EXPECT_EQ(freed, (std::vector<int32_t>{a, b2, b}));
  EXPECT_EQ(c.GetFirstLineTrackID(), -1);
  EXPECT_EQ(TControlParts::Store(c)->Track(Row(1)), nullptr);
}

TEST_F(LineTracksTest, ClosingTheDocumentFreesEveryTrack) {
  auto other = std::make_unique<TCustomVizodiVidu>();
  std::vector<int32_t> gone;
  other->OnTrackFree = [&](TObject*, int32_t id) { gone.push_back(id); };
  std::string_view text = "x\ry";
  other->Perform(SM_REPLACESEL, 0, reinterpret_cast<intptr_t>(&text));
  int32_t id = other->AddLineTrack(2, 5);
  other.reset();
  EXPECT_EQ(gone, (std::vector<int32_t>{id}));
}
