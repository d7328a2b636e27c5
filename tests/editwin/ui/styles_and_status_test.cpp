// The registry styles quillmate writes, the status panels, Cut and Copy, and the keys that do
// nothing here.
#include <QAction>
#include <QImage>
#include <QMenu>

#include "editor/control/lines_adapter.h"
#include "editor/settings/editor_settings.h"
#include "editwin/ui/edit_window_fixture.h"
#include "forms/stored_tables.h"
#include "highlighter/storage/registry_styles.h"
#include "highlighter/vizodi_vidu_parser.h"
#include "platform/registry_store.h"
#include "platform/stream.h"

namespace {
// Pixels of the back buffer that have exactly COLOR.
int PixelsOf(const QImage& image, QRgb color) {
  // Only the low 24 bits are compared, so alpha is ignored: an opaque 0xFF00FF00 pixel matches
  // qRgb(0, 255, 0). Every pixel of the image is visited.
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF)) ++n;
  return n;
}

// quillmate's Perl settings with every format on a green background, as its options dialog
// would leave them in the registry.
void WriteGreenStyles(const std::string& registryPath) {
  // The parser is filled from the stored Perl form first, so only the format entries that form
  // marks InUse get the green background.
  TVizodiViduParser perl;
  TReadOnlyMemoryStream property(PerlQuillmateParser());
  perl.LoadFromForm(property);
  TSM_Settings& s = perl.Settings();
  // All 256 codes are walked, and unused entries are skipped, so they keep what the form gave
  // them.
  for (int i = 0; i < 256; ++i) {
    TFormatEntry e = s.GetFormatEntry(static_cast<uint8_t>(i));
    if (!e.InUse) continue;
    e.BackColor = 0x0000FF00;  // green, as 0x00BBGGRR
    // Clearing UseDefaultBack makes the entry's own BackColor apply; the later test expects more
    // than 100 green pixels.
    e.UseDefaultBack = 0;
    s.SetFormatEntry(static_cast<uint8_t>(i), e);
  }
  // An ASSERT inside a void helper returns only from the helper, so a failed write here does not
  // stop the calling test by itself.
  TRegistryStore registry(registryPath);
  ASSERT_TRUE(WriteStylesToRegistry(registry, "Software\\Harrowgate\\Quillmate", s));
}
}  // namespace

// The first open, with no styles written, shows that no green appears by default. That is why the
// later count can only come from the written styles.
TEST_F(EditWindowTest, StylesFromQuillmatesRegistryColourTheTextAndTheStoreStaysUntouched) {
  const std::string path = dir.write("s.pl", "my $x = 1;\nprint $x;\n");
  Open(path);
  window->Editor()->PaintBackBuffer();
  EXPECT_EQ(PixelsOf(window->Editor()->BackBuffer(), qRgb(0, 255, 0)), 0);
  // The window is closed before the registry is written, so the second Open reads the new styles.
  window.reset();

  WriteGreenStyles(registry);
  // The registry file is snapshotted after writing. Opening, editing, saving and closing must
  // leave it byte for byte the same.
  const std::string before = dir.read("registry.reg");
  TEditWindow& w = Open(path);
  w.Editor()->PaintBackBuffer();
  // This is a threshold rather than an exact count. It only needs enough green to show that the
  // registry styles reached the paint.
  EXPECT_GT(PixelsOf(w.Editor()->BackBuffer(), qRgb(0, 255, 0)), 100);
  Insert("#");
  ASSERT_TRUE(w.FileSaveClick());
  window.reset();
  EXPECT_EQ(dir.read("registry.reg"), before);
  // No question may have been asked during save and close.
  EXPECT_TRUE(prompter.Asked().empty());
}

TEST_F(EditWindowTest, BadStyleValueGivesOneMessageAndTheDefaultsStay) {
  // These are the expected defaults, loaded from the Quilledit form and not from the Quillmate
  // form used by WriteGreenStyles.
  TVizodiViduParser stored;
  TReadOnlyMemoryStream property(PerlQuilleditParser());
  stored.LoadFromForm(property);
  // The registry file is emptied, so the malformed value written next is the only entry.
  dir.write("registry.reg", "");
  {
    // The store is closed at the end of this block, before the file is read back for the snapshot.
    TRegistryStore store(registry);
    ASSERT_TRUE(store.WriteString("Software\\Harrowgate\\Quillmate", "Highlighting - PERL", "Tavren6:FOS#2#xx#END#"));
  }
  const std::string before = dir.read("registry.reg");
  // One OK answer is queued for the single message the bad entry must produce.
  prompter.AnswerMessage(mrOk);
  TEditWindow& w = Open();
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_NE(prompter.Messages()[0].Text.find("Invalid data in registry entry"), std::string::npos)
      << prompter.Messages()[0].Text;
  // The stored styles, apart from what the window sets itself.
  EXPECT_EQ(w.Parser().Settings().FontSize, 10);
  EXPECT_EQ(w.Parser().Settings().TabDefault, stored.Settings().TabDefault);
  // Text and back colours must match the stored defaults for every code 0..255. The code is
  // streamed into each failure so it identifies the entry.
  for (int i = 0; i < 256; ++i) {
    const TFormatEntry a = w.Parser().Settings().GetFormatEntry(static_cast<uint8_t>(i));
    const TFormatEntry b = stored.Settings().GetFormatEntry(static_cast<uint8_t>(i));
    EXPECT_EQ(a.TextColor, b.TextColor) << i;
    EXPECT_EQ(a.BackColor, b.BackColor) << i;
  }
  window.reset();
  // Closing must not overwrite the bad entry with the defaults.
  EXPECT_EQ(dir.read("registry.reg"), before);
}

TEST_F(EditWindowTest, StatusPanelsShowTheCaretPlaceAndModified) {
  const std::string path = dir.write("st.pl", "abc\ndef\n");
  TEditWindow& w = Open(path);
  EXPECT_EQ(w.StatusPanel(1), "");
  Control().SetSelStart(6);  // "de|f"
  EXPECT_EQ(w.StatusPanel(0), "Line: 2; Col: 3");
  EXPECT_EQ(w.StatusPanel(1), "");
  // Typing one character moves the caret to column 4 and sets the modified panel.
  Type("x");
  EXPECT_EQ(w.StatusPanel(0), "Line: 2; Col: 4");
  EXPECT_EQ(w.StatusPanel(1), "MODIFIED");
}

// With word wrap on, the status bar counts the lines of the text, not the rows they take.
TEST_F(EditWindowTest, StatusPanelCountsScriptLinesWithWordWrap) {
  const std::string path = dir.write("wrap.pl", "aaaa bbbb cccc dddd eeee ffff\nabc\nlast line here\n");
  TEditWindow& w = Open(path);
  for (const bool wrap : {true, false}) {
    SCOPED_TRACE(wrap ? "word wrap on" : "word wrap off");
    // The wrap column is set again on each pass, before the wrap flag is toggled.
    Control().SetWrapColumn(10);
    Control().SetWordWrap(wrap);
    // Tying the row count to the flag checks that each pass really ran in its mode.
    ASSERT_EQ(Control().Lines().GetCount() > 4, wrap);
    Control().SetSelStart(32);  // "ab|c"
    EXPECT_EQ(w.StatusPanel(0), "Line: 2; Col: 3");
    Control().SetSelStart(36 + 9);  // "last line| here", on the third line's second row when wrapped
    EXPECT_TRUE(w.StatusPanel(0).startsWith("Line: 3;")) << w.StatusPanel(0).toStdString();
    Control().SetSelStart(Control().GetNumChars());  // the empty line after the last line end
    EXPECT_EQ(w.StatusPanel(0), "Line: 4; Col: 1");
  }
}

TEST_F(EditWindowTest, CutAndCopyAreEnabledOnlyWithASelection) {
  const std::string path = dir.write("cc.pl", "abc def\n");
  TEditWindow& w = Open(path);
  EXPECT_FALSE(w.Button("CutButton")->isEnabled());
  EXPECT_FALSE(w.Button("CopyButton")->isEnabled());
  Control().SetSelStart(0);
  Control().SetSelLength(3);
  EXPECT_TRUE(w.Button("CutButton")->isEnabled());
  EXPECT_TRUE(w.Button("CopyButton")->isEnabled());
  // The menu items are read after EditMenuClick, as when the Edit menu is opened, and not only
  // through the toolbar buttons.
  w.EditMenuClick();
  EXPECT_TRUE(w.Item("EditCopy")->isEnabled());
  EXPECT_TRUE(w.Item("EditCut")->isEnabled());

  w.EditCopyClick();
  // Offset 7 is the end of "abc def". Placing the caret there collapses the selection, so Cut and
  // Copy must be disabled again.
  Control().SetSelStart(7);
  EXPECT_FALSE(w.Button("CutButton")->isEnabled());
  EXPECT_FALSE(w.Button("CopyButton")->isEnabled());
  w.EditMenuClick();
  EXPECT_FALSE(w.Item("EditCopy")->isEnabled());
  EXPECT_FALSE(w.Item("EditCut")->isEnabled());
  // The copied "abc" is inserted at offset 7. Text reports line ends as "\r".
  w.EditPasteClick();
  EXPECT_EQ(Text(), "abc defabc\r");
  // A single undo removes the whole paste.
  w.EditUndoClick();
  EXPECT_EQ(Text(), "abc def\r");
}

TEST_F(EditWindowTest, CtrlF3CtrlRAndCtrlGDoNothing) {
  const std::string path = dir.write("k.pl", "foo bar foo\n");
  TEditWindow& w = Open(path);
  Control().SetSelStart(1);
  Focus(*w.Editor());
  for (int key : {int(Qt::Key_F3), int(Qt::Key_R), int(Qt::Key_G)}) {
    SendKey(*w.Editor(), key, Qt::ControlModifier);
    // Queued events are processed, so anything a key might open or change has happened before the
    // checks run.
    QApplication::processEvents();
    EXPECT_EQ(Text(), "foo bar foo\r") << key;
    EXPECT_EQ(Control().GetSelStart(), 1) << key;
    EXPECT_EQ(Control().GetSelLength(), 0) << key;
    // Any visible top-level widget other than the edit window counts as a failure.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != &w && top->isVisible()) ADD_FAILURE() << "a window opened: " << top->metaObject()->className();
  }
  EXPECT_TRUE(prompter.Asked().empty());
}

TEST_F(EditWindowTest, MenusCarryTheirCaptionsAndKeys) {
  TEditWindow& w = Open();
  const struct {
    const char* name;
    const char* text;
    const char* key;
  } rows[] = {
      {"FileSave", "&Save", "Ctrl+S"},
      {"FileSaveAs", "Save &As...", ""},
      {"FileClose", "&Close", ""},
      {"EditUndo", "&Undo", "Ctrl+Z"},
      {"EditCut", "Cu&t", "Ctrl+X"},
      {"EditCopy", "&Copy", "Ctrl+C"},
      {"EditPaste", "&Paste", "Ctrl+V"},
      {"EditDelete", "&Delete", ""},
      {"EditSelectAll", "Sel&ect All", "Ctrl+A"},
      {"EditFind", "&Find...", "Ctrl+F"},
      {"EditReplace", "&Replace...", "Ctrl+H"},
      {"EditFindAgain", "Find &Again", "F3"},
      {"EditBlockIndent", "Block &Indent", "Ctrl+Shift+I"},
      {"EditBlockOutdent", "Block &Outdent", "Ctrl+Shift+U"},
      {"EditToggleComment", "Toggle Co&mment", "Ctrl+3"},
      {"EditSubroutineNavigator", "&Subroutine Navigator...", "Ctrl+U"},
      {"HelpContents", "&Help Topics...", ""},
      {"HelpFaq", "&Frequently Asked Questions", ""},
      {"HelpPerlFunctions", "Perl &Built-in Function Reference...", ""},
      {"PopupClose", "C&lose Window", ""},
      {"PopupPerlFunctionHelp", "Perl Function &Help", "F1"},
      {"PopupListFunctions", "List Perl F&unctions", "Ctrl+L"},
      {"PopupFindAgain", "Find A&gain...", "F3"},
      {"PopupPrintSelection", "Print Selectio&n...", ""},
  };
  for (const auto& r : rows) {
    QAction* a = w.Item(r.name);
    ASSERT_NE(a, nullptr) << r.name;
    EXPECT_EQ(a->text().toStdString(), r.text) << r.name;
    // A QKeySequence with no shortcut converts to an empty string, which the rows with "" expect.
    EXPECT_EQ(a->shortcut().toString().toStdString(), r.key) << r.name;
  }
  w.Item("HelpContents")->trigger();
  w.Item("HelpFaq")->trigger();
  w.Item("HelpPerlFunctions")->trigger();
  // Triggering the three help items must record exactly these requests, in this order.
  EXPECT_EQ(help.Requests, (std::vector<std::string>{"contents", "faq", "perl reference"}));
}
