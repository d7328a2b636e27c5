// Cut, copy and paste through the clipboard interface, and drops onto the control: what goes
// on the clipboard, which format a paste takes, and one undo step per cut, paste and drop.
#include <gtest/gtest.h>

#include <functional>

#include "editor/control/control_parts.h"
#include "editor/editor_fixture.h"
#include "support/fake_editor_window.h"
#include "editor/input/drag_drop.h"
#include "editor/transfer/clipboard.h"

namespace {
// A control whose drags run a scripted drop instead of a window's drag loop.
class TDragEditor : public TCustomVizodiVidu {
 public:
  // Gets the dragged text and the allowed effects; what it returns stands for the effect a
  // window's drag loop would report.
  std::function<int32_t(const std::string& text, int32_t allowed)> Drag;
  int32_t ExecuteOleDrag(const std::string& text, int32_t allowed) override { return Drag(text, allowed); }
};

// Counts steps by undoing until EM_CANUNDO answers 0, so the control ends at its oldest undoable
// text.
int UndoAll(TCustomVizodiVidu& c) {
  int steps = 0;
  for (; c.Perform(EM_CANUNDO, 0, 0); ++steps) c.Perform(EM_UNDO, 0, 0);
  return steps;
}

// Asserting an unmodified control after loading means a later GetModified check sees only what the
// drag or drop did.
void Load(TCustomVizodiVidu& c, std::string_view text) {
  c.LoadText(text);
  ASSERT_FALSE(c.GetModified());
}

// Anchor and caret go in as they are, so an anchor past the caret makes a backward selection.
void Select(TCustomVizodiVidu& c, int32_t anchor, int32_t caret) {
  TChRange range{anchor, caret};
  c.Perform(SM_SELECTION, smSet, reinterpret_cast<intptr_t>(&range));
}

// A drop as a window delivers it: the drag enters over character AT, moves, and drops.
int32_t DropAt(TCustomVizodiVidu& target, const TDropData& data, int32_t at, bool ctrl) {
  // The drop point is 2 pixels below the point PosFromIndex gives for character AT.
  TPoint point = target.PosFromIndex(at);
  point.Y += 2;
  // A refused enter ends the sequence there, with no over and no drop sent.
  if (target.OleDragEnter(data, ctrl, point) == DROPEFFECT_NONE) return DROPEFFECT_NONE;
  target.OleDragOver(ctrl, point);
  const int32_t answer = target.OleDrop(data, ctrl, point);
  // The window's drag loop reports a drop it was refused as no drop.
  return answer == DRAGDROP_S_CANCEL ? DROPEFFECT_NONE : answer;
}

// Only Text is filled, so the drop offers plain text and no HTML or file names.
TDropData TextData(std::string text) {
  TDropData data;
  data.Text = std::move(text);
  return data;
}
}  // namespace

class ClipboardTest : public EditorTest {
 protected:
  // The fixture's control writes to this in-memory clipboard, which the tests read back format by
  // format.
  ClipboardTest() { c.SetClipboard(&clip); }
  TMemoryClipboard clip;
};

TEST_F(ClipboardTest, CopyPutsCrLfTextAndRtf) {
  SetText("ab\rcd\ref");
  Select(1, 4);
  c.CopyToClipboard();
  // The selection 1..4 of "ab\rcd\ref" is "b\rc"; the stored CR leaves as CR LF.
  EXPECT_EQ(clip.GetFormat(TClipFormat::cfText), "b\r\nc");
  const std::string rtf = clip.GetFormat(TClipFormat::cfRichText).value_or("");
  EXPECT_EQ(rtf.rfind("{\\rtf1 \\deff1", 0), 0u);
  EXPECT_NE(rtf.find("b\\line \r\nc\r\n}}"), std::string::npos);
  // Neither does copying change the text nor add an undo step.
  EXPECT_FALSE(clip.HasFormat(TClipFormat::cfHTML));
  EXPECT_EQ(c.Text(), "ab\rcd\ref");
  EXPECT_EQ(c.Perform(EM_CANUNDO, 0, 0), 0);
  // Only the formats ClipCopyFormats names.
  TControlParts::Transfer(c).FClipCopyFormats = TCustomVizodiVidu::smTEXT;
  // Copying again with only smTEXT leaves no RTF, so each copy replaces the whole clipboard
  // contents.
  c.CopyToClipboard();
  EXPECT_FALSE(clip.HasFormat(TClipFormat::cfRichText));
  // With only plain text on the clipboard, EM_CANPASTE answers 1 for a wParam of 0 and 0 for a
  // wParam of 2.
  EXPECT_EQ(c.Perform(EM_CANPASTE, 0, 0), 1);
  EXPECT_EQ(c.Perform(EM_CANPASTE, 2, 0), 0);
}

TEST_F(ClipboardTest, CutAndPasteAreOneUndoStepEach) {
  SetText("one\rtwo\rthree");
  // Characters 2..9 of "one\rtwo\rthree" are "e\rtwo\rt" (7 characters), leaving "onhree", whose
  // end is index 6.
  Select(2, 9);
  c.CutToClipboard();
  EXPECT_EQ(c.Text(), "onhree");
  EXPECT_EQ(clip.GetFormat(TClipFormat::cfText), "e\r\ntwo\r\nt");
  Select(6, 6);
  c.PasteFromClipboard();
  c.PasteFromClipboard();
  EXPECT_EQ(c.Text(), "onhreee\rtwo\rte\rtwo\rt");
  // Two pastes of 7 characters after 6 leave the caret at 6 + 7 + 7 = 20.
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{20, 20}));
  // One cut and two pastes make exactly three undo steps, and undoing them all restores the first
  // text.
  EXPECT_EQ(UndoAll(c), 3);
  EXPECT_EQ(c.Text(), "one\rtwo\rthree");
  ExpectSound();
}

TEST_F(ClipboardTest, PastePrefersPlainTextOverHtml) {
  SetText("");
  // cfHTML is listed first, yet the paste takes cfText.
  clip.SetContents({{TClipFormat::cfHTML, "<b>bold</b>"}, {TClipFormat::cfText, std::string("plain\0junk", 10)}});
  c.PasteFromClipboard();
  EXPECT_EQ(c.Text(), "plain");  // up to the first zero byte
}

TEST_F(ClipboardTest, HtmlOnlyPasteTakesTheFragmentWhenAskedTo) {
  const std::string header = "Version:0.9\r\nStartHTML:000000105\r\n";
  const std::string html = header + "<html><body>" + std::string(9000, ' ') +
                           "<!--StartFragment-->my $x = 1;<!--EndFragment--></body></html>";
  clip.SetContents({{TClipFormat::cfHTML, html}});
  uint16_t seen = 0;
  // The handler records the types the control offers and asks for the fragment to be extracted.
  c.OnDataDrop = [&](TObject*, uint16_t& types) {
    seen = types;
    types |= stExtractHTML;
  };
  SetText("");
  c.PasteFromClipboard();
  // The HTML item comes with stPaste, not with a flag of its own for extraction.
  EXPECT_EQ(seen, stHTML | stPaste);
  EXPECT_EQ(c.Text(), "my $x = 1;");
  // With stFullHTML everything from the first "<" is kept.
  c.OnDataDrop = [](TObject*, uint16_t& types) { types |= stFullHTML; };
  SetText("");
  c.PasteFromClipboard();
  EXPECT_EQ(c.Text().substr(0, 12), "<html><body>");
  // Without a handler the item goes in whole.
  c.OnDataDrop = nullptr;
  SetText("");
  c.PasteFromClipboard();
  EXPECT_EQ(c.Text().substr(0, 11), "Version:0.9");
}

// Extraction needs both stHTML and stExtractHTML and no stAsText. An empty fragment, or an end
// marker before the start marker, falls back to keeping everything from the first "<". stAsText
// turns off even that trimming.
TEST(ProcessTextFormat, ExtractsOnlyANonEmptyFragmentOfHtml) {
  struct Case {
    std::string in;
    uint16_t types;
    std::string out;
  };
  const uint16_t extract = stHTML | stExtractHTML;
  const Case cases[] = {
      {"x<p><!--StartFragment-->f<!--EndFragment-->", extract, "f"},
      {"x<p><!--StartFragment--><!--EndFragment-->", extract, "<p><!--StartFragment--><!--EndFragment-->"},
      {"x<!--EndFragment--><!--StartFragment-->f", extract, "<!--EndFragment--><!--StartFragment-->f"},
      {"x<p><!--StartFragment-->f<!--EndFragment-->", extract | stAsText, "x<p><!--StartFragment-->f<!--EndFragment-->"},
      {"x<p>", stText | stExtractHTML, "x<p>"},
      {"x<p>", stHTML, "x<p>"},
      {"x<p>", stHTML | stFullHTML | stExtractHTML, "<p>"},
  };
  for (const Case& k : cases) {
    std::string text = k.in;
    ProcessTextFormat(text, k.types);
    EXPECT_EQ(text, k.out) << k.in;
  }
}

// On a read-only control, cut puts nothing on the clipboard and paste changes nothing, while copy
// still works.
TEST_F(ClipboardTest, AReadOnlyControlCopiesButNeitherCutsNorPastes) {
  SetText("abc");
  TControlParts::Frame(c).FReadOnly = true;
  Select(0, 2);
  c.CutToClipboard();
  EXPECT_EQ(clip.GetFormat(TClipFormat::cfText), std::nullopt);
  c.CopyToClipboard();
  c.PasteFromClipboard();
  EXPECT_EQ(c.Text(), "abc");
  EXPECT_EQ(clip.GetFormat(TClipFormat::cfText), "ab");
}

// Each control is hosted in a 400 × 300 fake window and may start drags and take dropped files.
// The drop tests rely on this.
class DropTest : public ::testing::Test {
 protected:
  DropTest() {
    windowA.Host(a, 400, 300);
    windowB.Host(b, 400, 300);
    a.Settings().Options |= smoOLEDragSource | smoProcessDroppedFiles;
    b.Settings().Options |= smoOLEDragSource | smoProcessDroppedFiles;
  }
  TFakeEditorWindow windowA, windowB;
  TDragEditor a, b;
};

// Dropping the dragged "hello" at index 3, inside its own selection 0..5, leaves text, selection
// and modified flag unchanged and clears the dragging state.
TEST_F(DropTest, ASelectionDroppedInsideItselfChangesNothing) {
  Load(a, "hello world");
  Select(a, 0, 5);
  a.Drag = [&](const std::string& text, int32_t allowed) {
    EXPECT_EQ(text, "hello");
    EXPECT_EQ(allowed, DROPEFFECT_MOVE | DROPEFFECT_COPY);
    // The scripted drop re-enters the same control while its StartOleDrag call is still running.
    return DropAt(a, TextData(text), 3, false);
  };
  a.StartOleDrag();
  EXPECT_EQ(a.Text(), "hello world");
  EXPECT_EQ(TControlParts::Selection(a), (TChRange{0, 5}));
  EXPECT_FALSE(a.GetModified());
  EXPECT_FALSE(TControlParts::Drag(a).FOleDragging);
}

TEST_F(DropTest, ADragMoveWithinTheControlIsOneUndoStepAndSelectsTheMovedText) {
  Load(a, "one two three");
  Select(a, 0, 4);  // "one "
  a.Drag = [&](const std::string& text, int32_t) { return DropAt(a, TextData(text), 8, false); };
  a.StartOleDrag();
  // Taking "one " (0..4) out and dropping it at 8 gives "two one three". The moved text stays
  // selected, and the whole move undoes in one step.
  EXPECT_EQ(a.Text(), "two one three");
  EXPECT_EQ(a.GetSelText(), "one ");
  EXPECT_EQ(UndoAll(a), 1);
  EXPECT_EQ(a.Text(), "one two three");
  // Moving it before itself.
  Select(a, 8, 13);
  a.Drag = [&](const std::string& text, int32_t) { return DropAt(a, TextData(text), 0, false); };
  a.StartOleDrag();
  // "three" (8..13) dropped at 0 comes first, and the removed part closes up behind it.
  EXPECT_EQ(a.Text(), "threeone two ");
  EXPECT_EQ(a.GetSelText(), "three");
  EXPECT_EQ(UndoAll(a), 1);
  EXPECT_EQ(a.Text(), "one two three");
  // An empty answer from CheckInvariants means the store found no broken invariant after the moves
  // and undos.
  EXPECT_EQ(TControlParts::Store(a)->CheckInvariants(), "");
}

TEST_F(DropTest, CtrlMakesACopy) {
  Load(a, "ab\rcd");
  Select(a, 0, 2);
  a.Drag = [&](const std::string& text, int32_t) { return DropAt(a, TextData(text), 5, true); };
  a.StartOleDrag();
  EXPECT_EQ(a.Text(), "ab\rcdab");
  EXPECT_EQ(a.GetSelText(), "ab");
  // "ab" copied to the end (index 5) of the five-character text is selected as 5..7, and the
  // source keeps its "ab".
  EXPECT_EQ(TControlParts::Selection(a), (TChRange{5, 7}));
  EXPECT_EQ(UndoAll(a), 1);
  EXPECT_EQ(a.Text(), "ab\rcd");
}

// A move between controls leaves one undo step in each control: the insertion in b and the removal
// in a.
TEST_F(DropTest, AMoveToAnotherControlTakesTheTextAwayFromTheSource) {
  Load(a, "keep move keep");
  Load(b, "[]");
  Select(a, 5, 10);
  a.Drag = [&](const std::string& text, int32_t) { return DropAt(b, TextData(text), 1, false); };
  a.StartOleDrag();
  EXPECT_EQ(a.Text(), "keep keep");
  EXPECT_EQ(b.Text(), "[move ]");
  EXPECT_EQ(UndoAll(b), 1);
  EXPECT_EQ(UndoAll(a), 1);
  EXPECT_EQ(a.Text(), "keep move keep");
  // A read-only target takes nothing, so the source keeps its text.
  TControlParts::Frame(b).FReadOnly = true;
  // With b read-only, the same drag removes nothing from a.
  a.StartOleDrag();
  EXPECT_EQ(a.Text(), "keep move keep");
  EXPECT_EQ(b.Text(), "[]");
}

TEST_F(DropTest, DroppedFilesReachTheHandlerAndTheirNamesGoInAsText) {
  Load(a, "x");
  std::vector<std::string> got;
  TPoint where{-9, -9};
  // The handler gets every name and the drop point, and may change the list. Dropping the last
  // name here leaves only "/tmp/a.pl" to go in, followed by CR.
  a.OnFilesDropped = [&](TObject*, std::vector<std::string>& files, TPoint at) {
    got = files;
    where = at;
    files.pop_back();
  };
  TDropData files;
  files.FileNames = std::vector<std::string>{"/tmp/a.pl", "/tmp/b c.pl"};
  EXPECT_EQ(DropAt(a, files, 1, false), DROPEFFECT_COPY);  // never a move of the files
  EXPECT_EQ(got, (std::vector<std::string>{"/tmp/a.pl", "/tmp/b c.pl"}));
  EXPECT_EQ(where.X, a.PosFromIndex(1).X);
  EXPECT_EQ(a.Text(), "x/tmp/a.pl\r");
  // A handler of OnDataDrop that takes stAsText away leaves the text alone.
  a.OnDataDrop = [](TObject*, uint16_t& types) { types &= ~stAsText; };
  got.clear();
  DropAt(a, files, 0, false);
  EXPECT_EQ(got.size(), 2u);
  EXPECT_EQ(a.Text(), "x/tmp/a.pl\r");
  // Without smoProcessDroppedFiles the control does not take files at all.
  a.Settings().Options &= ~smoProcessDroppedFiles;
  // Without smoProcessDroppedFiles the drag enter is refused, so DropAt returns before any over or
  // drop.
  EXPECT_EQ(DropAt(a, files, 0, false), DROPEFFECT_NONE);
}

TEST_F(DropTest, HtmlIsPreferredAndGoesInWholeWithoutAHandler) {
  Load(a, "");
  TDropData data;
  data.Html = "<meta charset=\"utf-8\"><b>x</b>";
  data.Text = "x";
  DropAt(a, data, 0, false);
  EXPECT_EQ(a.Text(), "<meta charset=\"utf-8\"><b>x</b>");
  // Undoing the drop also empties the control again, so the next drop starts from "".
  EXPECT_EQ(UndoAll(a), 1);
  // The handler of the options dialog's preview: fragments of HTML.
  a.OnDataDrop = [](TObject*, uint16_t& types) {
    // Only for HTML: the text route is dropped in favour of the extracted fragment.
    if (types & stHTML) types = (types & ~stAsText) | stExtractHTML;
  };
  data.Html = "Version:1.0\r\n<html><!--StartFragment-->frag<!--EndFragment--></html>";
  DropAt(a, data, 0, false);
  EXPECT_EQ(a.Text(), "frag");
}

TEST_F(DropTest, DragOverReportsTheEffectAndLeavingHidesTheDropCaret) {
  Load(a, "abc\rdef");
  int32_t seen = -1;
  a.OnOLEDragOver = [&](TObject*, const TDropData* data, int32_t& effect, TPoint) {
    seen = effect;
    EXPECT_EQ(data->Text, "t");
  };
  TPoint p = a.PosFromIndex(5);
  p.Y += 2;
  // Entering without Ctrl offers a move, and Ctrl on the next move turns it into a copy. The
  // handler sees the copy effect, and the drop index follows the point to character 5.
  EXPECT_EQ(a.OleDragEnter(TextData("t"), false, p), DROPEFFECT_MOVE);
  EXPECT_TRUE(TControlParts::Drag(a).FOleDragging);
  EXPECT_EQ(a.OleDragOver(true, p), DROPEFFECT_COPY);
  EXPECT_EQ(seen, DROPEFFECT_COPY);
  EXPECT_EQ(TControlParts::Drag(a).FDropIndex, 5);
  // Leaving clears the dragging state and resets the drop index to -1.
  a.OleDragLeave();
  EXPECT_FALSE(TControlParts::Drag(a).FOleDragging);
  EXPECT_EQ(TControlParts::Drag(a).FDropIndex, -1);
  // Data with no text, HTML or files is refused on entry, and no drag state is left set.
  EXPECT_EQ(a.OleDragEnter(TDropData{}, false, p), DROPEFFECT_NONE);
  EXPECT_FALSE(TControlParts::Drag(a).FOleDragging);
}

TEST_F(DropTest, WithoutTheDragSourceOptionNoDragStarts) {
  Load(a, "abc");
  Select(a, 0, 2);
  a.Settings().Options &= ~smoOLEDragSource;
  bool ran = false;
  a.Drag = [&](const std::string&, int32_t) {
    ran = true;
    return DROPEFFECT_NONE;
  };
  a.StartOleDrag();
  EXPECT_FALSE(ran);
  a.Settings().Options |= smoOLEDragSource;
  // A read-only source may still start a drag, but only a copy is allowed, so its text can never
  // be moved away.
  TControlParts::Frame(a).FReadOnly = true;
  a.Drag = [&](const std::string&, int32_t allowed) {
    EXPECT_EQ(allowed, DROPEFFECT_COPY);
    return DROPEFFECT_NONE;
  };
  a.StartOleDrag();
  EXPECT_EQ(a.Text(), "abc");
}

// 100 rows overflow the 300-pixel window. An enter and one over near its bottom edge leave row 2
// on top, and a point away from the edges leaves it there.
TEST_F(DropTest, ADragNearTheBottomEdgeScrollsTheView) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "row\r";
  Load(a, text);
  ASSERT_EQ(a.TopRow(), 0);
  a.OleDragEnter(TextData("t"), false, {100, 295});
  a.OleDragOver(false, {100, 296});
  EXPECT_EQ(a.TopRow(), 2);
  a.OleDragOver(false, {100, 100});  // away from the edges the view stays
  EXPECT_EQ(a.TopRow(), 2);
  a.OleDragLeave();
}
