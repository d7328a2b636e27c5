// Saves keep every byte of the file outside what the user edited: the line ends the editor
// turns into its own (a lone CR, LF CR) go back on the lines not edited, whatever else the
// file holds (NUL, latin-1, control characters, no final line end).
#include <gtest/gtest.h>

#include "editor/control/control_parts.h"
#include "editor/editor_fixture.h"
#include "editor/transfer/own_line_ends.h"
#include "support/temp_dir.h"

namespace {
using namespace std::string_literals;

// UNIX as a CR LF save writes it: each LF that is a line end of its own becomes CR LF.
std::string CrLf(const std::string& unix) {
  std::string out;
  for (size_t i = 0; i < unix.size(); ++i) {
    if (unix[i] == '\n' && i + 1 < unix.size() && unix[i + 1] == '\r') {
      out += "\n\r";
      ++i;
    } else if (unix[i] == '\n') {
      out += "\r\n";
    } else {
      out += unix[i];
    }
  }
  return out;
}

class OwnLineEndsTest : public EditorTest {
 protected:
  TempDir dir;
};

// Bytes a user's file may hold, each with one line edited elsewhere: the file after Save, as
// LF (the default) or CR LF, is the file with that one edit.
TEST_F(OwnLineEndsTest, ASaveKeepsEveryByteOutsideTheEdit) {
  struct Case {
    const char* name;
    std::string bytes;  // the file; its first line is the one edited
  };
  const Case cases[] = {
      {"lone CR inside a line", "use strict;\nprint \"50%\\r\";\rprint \"done\";\nexit;\n"},
      {"lone CR at the end", "first\nsecond\r"},
      {"LF CR", "first\nsecond\n\rthird\n"},
      {"NUL", "first\nx\0y\n"s},
      {"latin-1", "first\ncaf\xe9 cr\xe8me\n"},
      {"no final line end", "first\nlast"},
      {"all of them", "first\na\rb\0c\xe9\n\rd\r\x1B[0m\x7F  \nend"s},
      {"the edited line's own end", "first\n\r\r\rx\n"},
  };
  for (const auto& [format, name] : {std::pair{TCustomVizodiVidu::sfUNIX, "LF"}, {TCustomVizodiVidu::sfTEXT, "CR LF"}}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.name) + ", " + name);
      c.LoadFromFile(dir.write("f.pl", k.bytes));
      Select(2, 2);
      Type('X');  // "fiXrst"
      TControlParts::Transfer(c).FSaveFormat = format;
      c.SaveToFile(dir.file("f.pl"));
      std::string expected = k.bytes;
      expected.insert(2, "X");
      // Plain LF line ends follow the save's format; the others are as they were.
      if (format == TCustomVizodiVidu::sfTEXT) expected = CrLf(expected);
      EXPECT_EQ(dir.read("f.pl"), expected);
      // Saved again after a second edit on the first line: still kept.
      Select(0, 0);
      Type('Y');
      c.SaveToFile(dir.file("f.pl"));
      expected.insert(0, "Y");
      EXPECT_EQ(dir.read("f.pl"), expected);
      ExpectSound();
    }
  }
}

TEST_F(OwnLineEndsTest, LinesAddedRemovedOrChangedElsewhereDoNotMoveTheKeptEnds) {
  struct Case {
    const char* name;
    std::string original, written, expected;
  };
  const Case cases[] = {
      {"nothing odd", "a\r\nb\n", "a\nb\n", "a\nb\n"},
      {"line added above", "a\nb\rc\n", "new\na\nb\nc\n", "new\na\nb\rc\n"},
      {"line removed above", "a\nb\rc\n", "b\nc\n", "b\rc\n"},
      {"a line edited in place keeps its end", "a\nb\rc\n", "a\nB\nc\n", "a\nB\rc\n"},
      {"a line put in place of two keeps neither", "a\nb\rc\rd\n", "a\nbc\nd\n", "a\nbc\nd\n"},
      {"two edits far apart", "1\n2\r3\n4\n5\r6\n7\n", "1!\n2\n3\n4!\n5\n6\n7!\n", "1!\n2\r3\n4!\n5\r6\n7!\n"},
      {"repeated lines keep their order", "x\rx\nx\rx\n", "x\nx\nx\nnew\nx\n", "x\rx\nx\rnew\nx\n"},
      {"the last line lost its end", "a\nb\r", "a\nb", "a\nb"},
      {"CR LF written", "a\rb\n", "a\r\nb\r\n", "a\rb\r\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(KeepOwnLineEnds(k.original, k.written), k.expected);
  }
  EXPECT_TRUE(HasOwnLineEnds("a\rb"));
  EXPECT_TRUE(HasOwnLineEnds("a\n\rb"));
  EXPECT_FALSE(HasOwnLineEnds("a\r\nb\nc"));
}

// A cleared editor is no longer the file: a later save keeps nothing of its line ends.
TEST_F(OwnLineEndsTest, ClearedTextKeepsNothingOfTheOldFile) {
  c.LoadFromFile(dir.write("f.pl", "a\rb\n"));
  c.Clear();
  SetText("");
  for (char ch : std::string("a\rb\r")) Type(ch);
  TControlParts::Transfer(c).FSaveFormat = TCustomVizodiVidu::sfUNIX;
  c.SaveToFile(dir.file("g.pl"));
  EXPECT_EQ(dir.read("g.pl"), "a\nb\n");
}

}  // namespace
