/*
 * Checks MarkBlockTime, which times a block between two marks through the "lsttick" and "telapse"
 * settings. The first mark stores the tick and returns Started. The second stores the difference
 * in "telapse", sets "lsttick" back to "0" and returns Timed. A stored start that is empty, not a
 * number, negative or later than the given tick is replaced by a fresh start. A settings file that
 * cannot be written gives Failed.
 */
#include "debugger/run/block_timer.h"

#include <gtest/gtest.h>

#include "platform/profile.h"
#include "support/temp_dir.h"

TEST(BlockTimer, TwoMarksLeaveTheElapsedMilliseconds) {
  TempDir dir;
  TProfileFile settings(dir.file("quillmate2.ini"));
  settings.WriteString("Settings", "lsttick", "0");  // as the run start leaves them
  settings.WriteString("Settings", "telapse", "0");

  EXPECT_EQ(MarkBlockTime(settings, 5000123), TBlockMark::Started);
  EXPECT_EQ(settings.ReadString("Settings", "lsttick", "", 256), "5000123");
  EXPECT_EQ(settings.ReadInt("Settings", "telapse", -1), 0);
  // 5000456 - 5000123 = 333 ms.
  EXPECT_EQ(MarkBlockTime(settings, 5000456), TBlockMark::Timed);
  EXPECT_EQ(settings.ReadInt("Settings", "telapse", -1), 333);
  EXPECT_EQ(settings.ReadString("Settings", "lsttick", "", 256), "0");

  // Marks reached again (inside a loop): each pair times its own pass.
  EXPECT_EQ(MarkBlockTime(settings, 6000000), TBlockMark::Started);
  // Because "lsttick" was reset to "0", this pair times only its own pass: 6000007 - 6000000 = 7.
  EXPECT_EQ(MarkBlockTime(settings, 6000007), TBlockMark::Timed);
  EXPECT_EQ(settings.ReadInt("Settings", "telapse", -1), 7);
}

TEST(BlockTimer, AStartThatCannotBeUsedStartsAfresh) {
  TempDir dir;
  TProfileFile settings(dir.file("quillmate2.ini"));
  // "9000000" is later than the tick 100, so it cannot be a start.
  for (const char* kept : {"", "junk", "12x", "-5", "9000000"}) {  // the last one lies ahead
    settings.WriteString("Settings", "lsttick", kept);
    EXPECT_EQ(MarkBlockTime(settings, 100), TBlockMark::Started) << kept;
    EXPECT_EQ(settings.ReadString("Settings", "lsttick", "", 256), "100") << kept;
  }
  settings.DeleteSection("Settings");
  EXPECT_EQ(MarkBlockTime(settings, 100), TBlockMark::Started) << "no setting at all";
}

TEST(BlockTimer, AnUnwritableSettingsFileFails) {
  TempDir dir;
  std::string notAFolder = dir.write("plain.txt", "x");
  // The settings path lies below a plain file, so no write can succeed.
  TProfileFile settings(notAFolder + "/quillmate2.ini");
  EXPECT_EQ(MarkBlockTime(settings, 100), TBlockMark::Failed);
}
