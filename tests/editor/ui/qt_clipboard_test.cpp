// The desktop's clipboard and Qt drag data as the editor control sees them (offscreen).
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/ui/qt_clipboard.h"
#include "editor/ui/qt_drop_data.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "input_events.h"
#include "support/qt_print.h"
#include "support/text_encoding_scope.h"

namespace {
// Qt's clipboard takes ownership of the data it is given, so the tests allocate it with new and
// never delete it.
void Put(QMimeData* data) { QGuiApplication::clipboard()->setMimeData(data); }
}  // namespace

class QtClipboardTest : public ::testing::Test {
 protected:
  // Every test's control copies to and pastes from the desktop clipboard rather than a private
  // one.
  QtClipboardTest() { c.SetClipboard(&DesktopClipboard()); }
  TCustomVizodiVidu c;
};

TEST_F(QtClipboardTest, CopyPutsPlainTextAndRtf) {
  TTextEncodingScope utf8("UTF-8");
  // The control's line break is a lone \r, which the copied plain text turns into \r\n.
  c.LoadText("ab\rcaf\xC3\xA9 \xF0\x9F\x98\x80");
  c.SelectAll();
  c.CopyToClipboard();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat("text/plain"));
  EXPECT_EQ(data->text(), QString::fromUtf8("ab\r\ncaf\u00e9 \U0001F600"));
  EXPECT_TRUE(data->hasFormat("text/rtf"));
  EXPECT_TRUE(data->data("text/rtf").startsWith("{\\rtf1 \\deff1"));
  EXPECT_TRUE(data->data("text/rtf").contains("caf\\u233? \\u-10179?\\u-8704?"));
}

TEST_F(QtClipboardTest, CopyInASingleByteCodePage) {
  TTextEncodingScope cp1252("CP1252");
  // In CP1252 the single byte E9 is é.
  c.LoadText("ab\rcaf\xE9");
  c.SelectAll();
  c.CopyToClipboard();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  EXPECT_EQ(data->text(), QString::fromUtf8("ab\r\ncaf\u00e9"));
  EXPECT_TRUE(data->data("text/rtf").contains("caf\\'e9"));
}

TEST_F(QtClipboardTest, PastePrefersPlainTextAndTakesAnHtmlFragmentWhenAsked) {
  TTextEncodingScope utf8("UTF-8");
  auto* both = new QMimeData;
  both->setHtml("<b>html</b>");
  both->setText(QString::fromUtf8("plain \u20ac"));
  Put(both);
  // With both formats offered, the plain text is taken and stored as UTF-8 under the encoding
  // scope.
  c.PasteFromClipboard();
  EXPECT_EQ(c.Text(), "plain \xE2\x82\xAC");
  EXPECT_EQ(c.Perform(EM_CANPASTE, 0, 0), 1);

  auto* html = new QMimeData;
  html->setHtml(QString::fromUtf8("<html><body><!--StartFragment-->$x = \"\u00e9\";<!--EndFragment--></body></html>"));
  Put(html);
  // HTML alone does not count as pasteable.
  EXPECT_EQ(c.Perform(EM_CANPASTE, 0, 0), 0);
  // The handler adds stExtractHTML, so the paste takes only the text between the StartFragment and
  // EndFragment markers.
  c.OnDataDrop = [](TObject*, uint16_t& types) { types |= stExtractHTML; };
  c.LoadText("");
  c.PasteFromClipboard();
  EXPECT_EQ(c.Text(), "$x = \"\xC3\xA9\";");  // HTML as UTF-8
  // One undo removes the whole paste.
  c.Perform(EM_UNDO, 0, 0);
  EXPECT_EQ(c.Text(), "");
}

TEST(QtDropData, FilesComeAsNamesAndTextInTheLocalesEncoding) {
  TTextEncodingScope utf8("UTF-8");
  QMimeData files;
  // Only the local file becomes a name; the https URL is dropped.
  files.setUrls({QUrl::fromLocalFile("/tmp/a b.pl"), QUrl("https://example.org/x")});
  TDropData data = DropDataFromMime(files);
  ASSERT_TRUE(data.FileNames.has_value());
  EXPECT_EQ(*data.FileNames, std::vector<std::string>{"/tmp/a b.pl"});
  EXPECT_FALSE(data.Text || data.Html);

  QMimeData text;
  text.setText(QString::fromUtf8("\u00e9\u4e2d"));
  text.setHtml("<i>x</i>");
  data = DropDataFromMime(text);
  EXPECT_EQ(data.Text, "\xC3\xA9\xE4\xB8\xAD");
  EXPECT_EQ(data.Html, "<i>x</i>");
  EXPECT_FALSE(data.FileNames);
  // MimeFromSelection hands back a new object that the caller frees.
  std::unique_ptr<QMimeData> mime(MimeFromSelection("x\r\n\xC3\xA9"));
  EXPECT_EQ(mime->text(), QString::fromUtf8("x\r\n\u00e9"));
}

TEST(WidgetClipboard, CtrlXAndCtrlVGoThroughTheDesktopClipboardOneStepEach) {
  TVizodiViduWidget w;
  w.show();
  ASSERT_TRUE(Focus(w));
  TVizodiVidu& c = w.Control();
  c.LoadText("abc def");
  c.Perform(EM_SETSEL, 0, 4);
  // The last argument is the character the key types, 0x18 for Ctrl+X.
  SendKey(w, Qt::Key_X, Qt::ControlModifier, "\x18");
  EXPECT_EQ(c.Text(), "def");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "abc ");
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("text/rtf"));
  c.Perform(EM_SETSEL, 3, 3);
  SendKey(w, Qt::Key_V, Qt::ControlModifier, "\x16");
  EXPECT_EQ(c.Text(), "defabc ");
  // Each Ctrl+Z takes back one step: first the paste, then the cut.
  SendKey(w, Qt::Key_Z, Qt::ControlModifier, "\x1a");
  EXPECT_EQ(c.Text(), "def");
  SendKey(w, Qt::Key_Z, Qt::ControlModifier, "\x1a");
  EXPECT_EQ(c.Text(), "abc def");
}
