// Text in UTF-8 where a user meets it in the editor widget: shown one character a cell,
// walked and edited one character at a time with the keys and the mouse, typed, copied and
// pasted as characters; files saved byte for byte, bytes that are no character (a Latin-1
// letter, a control character) kept as they are and shown as placeholders.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "editor/control/caret_control.h"
#include "input_events.h"
#include "editor/control/control_parts.h"
#include "support/temp_dir.h"
#include "support/text_encoding_scope.h"
#include "widget_fixture.h"

namespace {
// "Zoë — café"
const std::string kZoe = "Zo\xC3\xAB \xE2\x80\x94 caf\xC3\xA9";

class CharactersWidgetTest : public WidgetTest {
 protected:
  CharactersWidgetTest() { focused = Focus(w); }
  void Key(int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) { SendKey(w, key, modifiers, text); }
  // Whether the text colour shows anywhere in the cell.
  bool Ink(int column, int row) { return CellShows(Rgb(clBlack), column, row); }
  // The pixels of a cell, for comparing two cells' glyphs.
  QImage CellImage(int column, int row) {
    return w.BackBuffer().copy(CellX(column), RowY(row), c.GetCharWidth(), c.GetLineHeight());
  }

  TTextEncodingScope utf8{"UTF-8"};
  bool focused = false;
  TempDir dir;
};

TEST_F(CharactersWidgetTest, ALineIsShownOneCharacterACell) {
  SetText(kZoe + "\reee");
  Paint();
  // Ten characters in ten cells (not fourteen bytes): ink in every cell but the two blanks,
  // none from the eleventh on.
  for (int column = 0; column < 10; ++column) EXPECT_EQ(Ink(column, 0), column != 3 && column != 5) << column;
  for (int column = 10; column < 16; ++column) EXPECT_FALSE(Ink(column, 0)) << column;
  // ë and é are drawn with their accents: not the e of the next row.
  EXPECT_NE(CellImage(2, 0), CellImage(0, 1));
  EXPECT_NE(CellImage(9, 0), CellImage(0, 1));
  EXPECT_NE(CellImage(2, 0), CellImage(9, 0));
  // The caret at the end stands after the tenth cell.
  Key(Qt::Key_End);
  EXPECT_EQ(c.PosFromIndex(TControlParts::Selection(c).End).X, CellX(10));
  EXPECT_EQ(c.Caret().GetCharacterColumn(), 11);
}

TEST_F(CharactersWidgetTest, TheKeysStepOverWholeCharacters) {
  ASSERT_TRUE(focused);
  SetText(kZoe);
  std::vector<int32_t> seen;
  for (int i = 0; i < 10; ++i) {
    Key(Qt::Key_Right);
    seen.push_back(TControlParts::Selection(c).End);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 4, 5, 8, 9, 10, 11, 12, 14}));
  Key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(c.GetSelText(), "\xC3\xA9");
  // BackSpace over a character of four bytes takes all four.
  SetText("a\xF0\x9F\x98\x80" "b");
  Key(Qt::Key_End);
  Key(Qt::Key_Left);
  Key(Qt::Key_Backspace, {}, "\b");
  EXPECT_EQ(c.Text(), "ab");
  Key(Qt::Key_Z, Qt::ControlModifier, "\x1A");
  EXPECT_EQ(c.Text(), "a\xF0\x9F\x98\x80" "b");
  // Delete takes the em dash whole.
  SetText(kZoe);
  for (int i = 0; i < 4; ++i) Key(Qt::Key_Right);
  Key(Qt::Key_Delete);
  EXPECT_EQ(c.Text(), "Zo\xC3\xAB  caf\xC3\xA9");
}

TEST_F(CharactersWidgetTest, ATypedCharacterIsSavedInUtf8) {
  ASSERT_TRUE(focused);
  SetText("caf");
  Key(Qt::Key_End);
  Key(Qt::Key_Eacute, {}, QString::fromUtf8("\xC3\xA9"));
  const std::string path = dir.file("typed.pl");
  c.SaveToFile(path);
  EXPECT_EQ(ReadFileBytes(path), "caf\xC3\xA9");
}

TEST_F(CharactersWidgetTest, BytesThatAreNoCharacterAreKeptThroughAnEdit) {
  ASSERT_TRUE(focused);
  // A Latin-1 file: its E9 is no UTF-8. A control character line (form feed, escape) too.
  const std::string file = "caf\xE9 au lait\r\nprint \"\x1B[1m\";\r\n\x0C\r\nlast";
  c.LoadFromFile(dir.write("latin1.pl", file));
  Paint();
  // Each shows as one cell with a placeholder: the E9 as a replacement mark, the escape and
  // the form feed as a symbol that is not a "." (which the text holds too).
  EXPECT_TRUE(Ink(3, 0));
  EXPECT_EQ(c.ColumnToXCoord(c.CharOffsetToColumn(12, Row(0)), Row(0)), CellX(12));
  const QImage escape = CellImage(7, 1), formFeed = CellImage(0, 2);
  SetText(".");
  Paint();
  EXPECT_NE(escape, CellImage(0, 0));
  EXPECT_NE(formFeed, CellImage(0, 0));
  EXPECT_NE(escape, CellImage(1, 0));  // not blank either
  // An edit elsewhere leaves every other byte as it was.
  c.LoadFromFile(dir.file("latin1.pl"));
  Key(Qt::Key_End, Qt::ControlModifier);
  Key(Qt::Key_Exclam, {}, "!");
  c.SaveToFile(dir.file("latin1.pl"));
  EXPECT_EQ(dir.read("latin1.pl"), "caf\xE9 au lait\r\nprint \"\x1B[1m\";\r\n\x0C\r\nlast!");
}

TEST_F(CharactersWidgetTest, CopyAndPasteKeepTheCharacters) {
  ASSERT_TRUE(focused);
  const std::string text = kZoe + " \xF0\x9F\x98\x80 \xE9";  // an emoji and a stray byte too
  SetText(text);
  Select(static_cast<int32_t>(text.size()), 0);
  Key(Qt::Key_C, Qt::ControlModifier, "\x03");
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->text().left(13), QString::fromUtf8("Zo\xC3\xAB \xE2\x80\x94 caf\xC3\xA9 \xF0\x9F\x98\x80"));
  // RTF: the characters as \uN? escapes, the stray byte as \'e9.
  const QByteArray rtf = data->data("text/rtf");
  EXPECT_TRUE(rtf.contains("Zo\\u235? \\u8212? caf\\u233? \\u-10179?\\u-8704? \\'e9")) << rtf.toStdString();
  Key(Qt::Key_End, Qt::ControlModifier);
  Key(Qt::Key_V, Qt::ControlModifier, "\x16");
  EXPECT_EQ(c.Text(), text + text);
}

TEST_F(CharactersWidgetTest, TheMouseLandsBetweenCharacters) {
  ASSERT_TRUE(focused);
  SetText("\xE4\xB8\xAD\xE6\x96\x87x\r" + kZoe);
  Paint();
  // 中 and 文 take two cells each: a click on the right half of 文 puts the caret after it.
  SendClick(w, QPoint(CellX(3) + c.GetCharWidth() / 2, RowY(0) + 2), 1000);
  EXPECT_EQ(TControlParts::Selection(c).End, 6);
  // A click on the right half of ë puts the caret after ë; Shift with a click on the left
  // half of é selects up to before it.
  SendClick(w, QPoint(CellX(2) + c.GetCharWidth() * 3 / 4, RowY(1) + 2), 3000);
  EXPECT_EQ(TControlParts::Selection(c).End, 8 + 4);
  SendClick(w, QPoint(CellX(9) + 1, RowY(1) + 2), 5000, Qt::ShiftModifier);
  EXPECT_EQ(c.GetSelText(), " \xE2\x80\x94 caf");
}

}  // namespace
