// The command line, the Save As name and the captions of quilledit.
#include <gtest/gtest.h>

#include "editwin/command_line.h"
#include "editwin/save_as_name.h"
#include "editwin/window_caption.h"

// A path split into several arguments is rejoined with one blank, so "/tmp/my" and "script.pl"
// give "/tmp/my script.pl"; no arguments give an empty path.
TEST(CommandLinePath, ArgumentsJoinedByOneBlankQuotesKept) {
  EXPECT_EQ(CommandLinePath({}), "");
  EXPECT_EQ(CommandLinePath({"/tmp/a.pl"}), "/tmp/a.pl");
  EXPECT_EQ(CommandLinePath({"/tmp/my", "script.pl"}), "/tmp/my script.pl");
  EXPECT_EQ(CommandLinePath({"\"/tmp/q.pl\""}), "\"/tmp/q.pl\"");
}

// Only the name after the last slash is checked for a dot, so "/w/a.b/foo" still gets ".pl", while
// "/w/.hidden" gets nothing added.
TEST(SaveAsFileName, PlAppendedOnlyWithoutDotInTheFileName) {
  const struct {
    const char* chosen;
    const char* written;
  } cases[] = {
      {"/w/foo", "/w/foo.pl"},   {"/w/x.cgi", "/w/x.cgi"},       {"/w/a.b/foo", "/w/a.b/foo.pl"},
      {"/w/foo.pl", "/w/foo.pl"}, {"/w/.hidden", "/w/.hidden"},
  };
  for (const auto& c : cases) EXPECT_EQ(SaveAsFileName(c.chosen), c.written) << c.chosen;
}

TEST(EditWindowCaption, FileNameAfterTheLastSlash) {
  EXPECT_EQ(EditWindowCaption("/home/u/my x.pl"), "my x.pl - Quillmate Edit Window");
  EXPECT_EQ(EditWindowAppTitle("/home/u/my x.pl"), "my x.pl - QM");
  EXPECT_EQ(CaptionBeforeDash("my x.pl - Quillmate Edit Window"), "my x.pl ");
  // The cut falls at the first dash anywhere, so a dash in the file name wins; with no dash the
  // caption comes back whole.
  EXPECT_EQ(CaptionBeforeDash("a-b.pl - Quillmate Edit Window"), "a");
  EXPECT_EQ(CaptionBeforeDash("Quillmate Edit Window"), "Quillmate Edit Window");
}
