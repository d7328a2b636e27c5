// A picture of the editor: a highlighted Perl file with gutter glyphs, a bookmark, a coloured
// row, a custom mark and a selection, saved as editor-picture.png in the build folder for people to look at.
#include <QPixmap>

#include "editor/control/control_parts.h"
#include "support/perl_demo_highlight.h"
#include "widget_fixture.h"

namespace {
const char* const kScript =
    "#!/usr/bin/perl -w\r"
    "# Count the words of each file named on the command line.\r"
    "use strict;\r"
    "\r"
    "my %count;\r"
    "my $total = 0;\r"
    "foreach my $file (@ARGV) {\r"
    "\topen(my $in, '<', $file) or die \"Cannot open $file: $!\";\r"
    "\twhile (my $line = <$in>) {\r"
    "\t\tforeach my $word (split /\\s+/, $line) {\r"
    "\t\t\tnext unless length $word;\r"
    "\t\t\t$count{lc $word}++;\t# case does not matter\r"
    "\t\t\t$total += 1;\r"
    "\t\t}\r"
    "\t}\r"
    "\tclose $in;\r"
    "}\r"
    "print \"$total words, \", scalar(keys %count), \" different\\n\";\r"
    "for my $word (sort { $count{$b} <=> $count{$a} } keys %count) {\r"
    "\tprintf \"%6d %s\\n\", $count{$word}, $word;\r"
    "}\r";

using PictureTest = WidgetTest;

TEST_F(PictureTest, HighlightedPerlWithGlyphsBookmarkAndSelection) {
  c.SetFont({"Courier New", 10, 1, clWindowText, 0});
  w.resize(700, 420);
  SetText(kScript);
  DemoPerlFormats(c.Settings());
  c.Settings().Options |= smoLineNumbers | smoShowRMargin;
  c.Settings().RightMargin = 72;
  const std::vector<uint8_t> codes = DemoPerlTokens(c.Text());
  c.Perform(SM_SETFORMATS, 0, reinterpret_cast<intptr_t>(codes.data()));
  c.SetBookmark(1, 5, 1);
  c.AddLineGlyph(11, 8);  // a breakpoint
  c.AddLineGlyph(14, 12);  // the paused line
  c.SetLineColor(12, 0x800000);
  c.SetLineTextColor(12, clWhite);
  const int32_t open = c.Perform(EM_LINEINDEX, 7, 0) + 1;
  c.AddMark(open, 4, 0);  // "open" underlined as a custom mark
  int32_t start = c.Perform(EM_LINEINDEX, 17, 0);
  Select(start + 6, start + 30);
  TControlParts::View(c).FScreenInvalid = true;
  Paint();

  EXPECT_TRUE(InkShows(Rgb(0x800000), c.LeftRefPoint(), RowY(2), 60, c.GetLineHeight()));   // "use" in navy
  EXPECT_TRUE(InkShows(Rgb(0x008000), c.LeftRefPoint(), RowY(1), 200, c.GetLineHeight()));  // the comment
  EXPECT_EQ(CellBack(40, 11), Rgb(0x800000));
  EXPECT_EQ(CellBack(10, 17), Rgb(c.Settings().SelTextBack));

  const QString path = QStringLiteral(QM_BINARY_DIR "/editor-picture.png");
  ASSERT_TRUE(w.grab().save(path));
  EXPECT_FALSE(QPixmap(path).isNull());
}
}  // namespace
