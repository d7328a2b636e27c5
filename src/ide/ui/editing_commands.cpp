// Block indent and outdent, Toggle Comment, Delete, Select All, bookmarks, show all
// characters, the editor settings, bracket matching and its marks, and the jump to a
// subroutine's definition with its return history.
#include <QApplication>

#include "base/char_class.h"
#include "editor/control/caret_control.h"
#include "editor/control/script_lines.h"
#include "editor/settings/command_action.h"
#include "editor/control/custom_vizodi_vidu_parser.h"
#include "editor/control/messages.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "ide/editing/bracket_scan.h"
#include "ide/editing/toggle_comment.h"
#include "ide/ui/edit_components.h"
#include "ide/ui/edit_host.h"
#include "ide/ui/edit_selection.h"

namespace {
constexpr int32_t kTokenMax = 299;      // a longer token is not looked up as a sub name
// Both selections clamp it to the text's length, so in a short document the caret just visits the
// end first.
constexpr int32_t kFarAway = 1000000;   // the caret goes there first, so the target shows near the top
// The bar colours DrawMark uses: kBracketBlue when the partner was found, kBracketRed after a
// mismatch.
constexpr TColor kBracketBlue = 0xFF0000;
constexpr TColor kBracketRed = 255;

void BlockCommand(TVizodiVidu& c, int32_t code, bool extend) {
  if (c.GetSelLength() == 0) {
    // The caret's line as Home and End select it when it is one row (trailing blanks left
    // out), but every row of it when word wrap made several.
    const TChRange line = ScriptLineRange(c, c.Selection().End);
    int32_t end = line.End;
    // The line end goes first, so the blanks before it can then be trimmed.
    if (end > line.Start && c.CharAt(end - 1) == '\r') --end;
    while (end > line.Start && IsBlankOrTab(c.CharAt(end - 1))) --end;
    SelectRange(c, line.Start, end);
  }
  c.ExecuteCommand(code, 0, extend);
}
}  // namespace

// Nothing happens while ReplaceBlocked() answers true; indent passes true for EXTEND,
// BlockOutdentClick passes false.
void TEditComponents::BlockIndentClick() {
  if (ReplaceBlocked()) return;
  if (TVizodiViduWidget* e = Editor()) BlockCommand(e->Control(), caBLOCKIND, true);
}

void TEditComponents::BlockOutdentClick() {
  if (ReplaceBlocked()) return;
  if (TVizodiViduWidget* e = Editor()) BlockCommand(e->Control(), caBLOCKUND, false);
}

void TEditComponents::ToggleCommentClick() {
  if (ReplaceBlocked()) return;
  TVizodiViduWidget* e = Editor();
  if (!e) return;
  TVizodiVidu& c = e->Control();
  const int32_t from = SelFrom(c);
  int32_t to = SelTo(c);
  // From the start of the first line; a line end at the very end of the block stays out.
  const int32_t lineStart = ScriptLineRange(c, from).Start;
  // A block ending just after a '\r' would otherwise toggle the following line too.
  if (to > from && c.CharAt(to - 1) == '\r') --to;
  SelectRange(c, lineStart, to);
  const std::string toggled = ToggleCommentLines(c.GetSelText());
  const int32_t before = c.GetNumChars();
  // Line by line, so that each line keeps its breakpoints, bookmarks and timer marks.
  c.RewriteLines({lineStart, to}, toggled);
  // Reselects the rewritten lines by the change in length: a block 100..120 that grows by 4
  // characters becomes 100..124.
  SelectRange(c, lineStart, to + c.GetNumChars() - before);
}

// Only on script pages. With no selection the character at the caret is removed; at the end of the
// text nothing happens.
void TEditComponents::EditDeleteClick() {
  if (docs_.ActivePage() != TEditDocuments::TPage::Script) return;
  TVizodiViduWidget* e = Editor();
  if (!e) return;
  TVizodiVidu& c = e->Control();
  if (c.GetSelLength() == 0) {
    const int32_t caret = c.Selection().End;
    if (caret >= c.GetNumChars()) return;
    SelectRange(c, caret, c.NextCharIndex(caret));  // a character of several bytes goes whole
  }
  c.SetSelText("");
}

void TEditComponents::SelectAllClick() {
  if (TVizodiViduWidget* e = Editor()) {
    e->Control().SelectAll();
    e->setFocus();
  }
}

// Bookmark INDEX is cleared wherever it was; if it was on the caret's line the toggle ends there,
// otherwise it is set at the caret's visible row and column, so toggling on another line moves it.
void TEditComponents::BookmarkTogClick(int index) {
  TVizodiViduWidget* e = Editor();
  if (!e) return;
  TVizodiVidu& c = e->Control();
  const int32_t row = c.Caret().GetVisibleRow(), column = c.Caret().GetVisibleColumn();
  int32_t line = 0, col = 0;
  if (c.IsBookmarkSet(index, line, col)) {
    c.ClearBookmark(index);
    // The bookmark sits on its line's first row: toggling it from any row of the line clears it.
    if (ScriptLineOfRow(c, line) == ScriptLineOfRow(c, row)) return;
  }
  c.SetBookmark(index, row, column);
}

void TEditComponents::BookmarkGotoClick(int index) {
  TVizodiViduWidget* e = Editor();
  if (!e) return;
  TVizodiVidu& c = e->Control();
  int32_t line = 0, column = 0;
  // An unset bookmark leaves the caret where it is.
  if (!c.IsBookmarkSet(index, line, column)) return;
  c.Caret().SetVisibleRow(line);
  c.Caret().SetVisibleColumn(column);
}

void TEditComponents::ClearBookmarksClick() {
  // Bookmark indices 0 to 9.
  if (TVizodiViduWidget* e = Editor())
    for (int i = 0; i < 10; ++i) e->Control().ClearBookmark(i);
}

void TEditComponents::ToggleShowAllClick() {
  if (TVizodiViduWidget* e = Editor()) {
    TVizodiVidu& c = e->Control();
    // XOR flips only the show-all-characters bit and keeps the other option bits.
    c.SetOptionBits(c.OptionBits() ^ smoShowAllChars, false);
  }
}

void TEditComponents::EditorOptionsClick() {
  TVizodiViduWidget* e = Editor();
  if (!e) return;
  e->Control().ModifyProperties();
  // Repainted at once so changed settings show; focus returns to the editor only on a script page.
  e->viewport()->repaint();
  if (docs_.ActivePage() == TEditDocuments::TPage::Script) FocusEditor();
}

// Finds a bracket's partner. Mode 0 takes the character at the selection's start and selects the
// partner; other modes use BRACKET at POSITION and mark the partner in bracketMark_. A character
// with no partner kind returns unchanged; a failed scan sets bracketMismatch_ and repaints so
// DrawMark uses red.
void TEditComponents::MatchBracket(int mode, char bracket, int32_t position, int32_t) {
  bracketMismatch_ = false;
  TVizodiViduWidget* e = Editor();
  if (!e) return;
  TVizodiVidu& c = e->Control();
  if (mode == 0) {
    position = SelFrom(c);
    bracket = c.CharAt(position);
  }
  if (BracketPartnerChar(bracket) == 0) return;
  const int32_t partner = ScanBracketPartner(c.Document(), position, bracket);
  if (partner < 0) {
    bracketMismatch_ = true;
    c.RepaintView();
    return;
  }
  if (mode == 0)
    SelectRange(c, partner, partner + 1);
  else
    bracketMark_ = c.AddMark(partner, 1, 0);
}

// Moves the hover highlight to INDEX in EDITOR: old marks come off the editor that had them, which
// is repainted if it is another one; a negative INDEX only clears. The hovered bracket is marked
// and MatchBracket marks its partner; the result carries the partner's script line when it was
// found.
TEditComponents::THoverBracket TEditComponents::MarkHoverBracket(TVizodiViduWidget& editor, int32_t index,
                                                                 char bracket) {
  if (TVizodiViduWidget* marked = hoverEditor_) {
    TVizodiVidu& m = marked->Control();
    if (hoverMark_) m.RemoveMark(hoverMark_);
    if (bracketMark_) m.RemoveMark(bracketMark_);
    if (marked != &editor) marked->viewport()->update();
  }
  hoverEditor_ = &editor;
  hoverMark_ = 0;
  bracketMark_ = 0;
  bracketBarsDrawn_ = 0;
  TVizodiVidu& c = editor.Control();
  if (index >= 0) {
    hoverMark_ = c.AddMark(index, 1, 0);
    MatchBracket(1, bracket, index, 0);
  }
  // Counted from zero for this paint: DrawMark adds one per mark drawn, so more than one means the
  // partner's mark was drawn besides the hovered one's.
  bracketBarsDrawn_ = 0;
  editor.PaintBackBuffer();
  editor.viewport()->update();
  THoverBracket hover;
  int32_t row = 0, column = 0, endRow = 0, endColumn = 0;
  if (bracketMark_ && !bracketMismatch_ && c.GetMarkExtents(bracketMark_, row, column, endRow, endColumn)) {
    hover.row = ScriptLineOfRow(c, row);
    hover.onScreen = bracketBarsDrawn_ > 1;
  }
  return hover;
}

// In Highlight All mode each mark is inverted; otherwise two bars up to 2 pixels wide are filled
// at the rect's edges, clamped inside it, e.g. Left 10, Right 11 gives two bars both 10..11.
void TEditComponents::DrawMark(TRenderSurface* surface, const TRect* rect, intptr_t) {
  if (!surface || !rect) return;
  if (HighlightAllMode() != 0) {
    surface->InvertRect(*rect);
    return;
  }
  const TColor color = bracketMismatch_ ? kBracketRed : kBracketBlue;
  surface->FillRect({rect->Left, rect->Top, std::min(rect->Left + 2, rect->Right), rect->Bottom}, color);
  surface->FillRect({std::max(rect->Right - 2, rect->Left), rect->Top, rect->Right, rect->Bottom}, color);
  ++bracketBarsDrawn_;
}

// Jumps to "sub NAME" for the token at the selection's start, case matched, searching the active
// document first and then each document in tab order. On a hit the origin tab and position are
// pushed for the return; the caret goes towards the end first so the definition scrolls near the
// top.
void TEditComponents::FindSubroutineDefinitionClick() {
  TVizodiViduWidget* e = Editor();
  if (!e) return;
  TVizodiVidu& c = e->Control();
  const int fromTab = docs_.ActiveDocument();
  const int32_t fromPosition = SelFrom(c);
  int32_t tokenStart = 0;
  std::string token;
  c.TokenTextAtPos(fromPosition, tokenStart, token);
  // An empty token would look for "sub " and jump to any definition.
  if (token.empty() || token.size() > static_cast<size_t>(kTokenMax)) return;
  // Every path after this point reaches restoreOverrideCursor.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string pattern = "sub " + token;
  const uintptr_t flags = smfSearchText | smfMatchCase;
  int found = -1;
  if (FindFrom(c, 0, pattern, flags) >= 0) {
    found = fromTab;
  } else {
    for (int i = 0; i < docs_.DocumentCount(); ++i) {
      TVizodiViduWidget* other = docs_.DocumentEditor(i);
      if (other && FindFrom(other->Control(), 0, pattern, flags) >= 0) {
        found = i;
        break;
      }
    }
  }
  if (found >= 0) {
    if (found != fromTab) docs_.ActivateDocument(found);
    if (TVizodiViduWidget* target = docs_.DocumentEditor(found)) {
      TVizodiVidu& t = target->Control();
      const int32_t hit = FindFrom(t, 0, pattern, flags);
      if (hit >= 0) {
        history_.Push({fromTab, fromPosition});
        SelectRange(t, std::min(kFarAway, t.GetNumChars()), std::min(kFarAway, t.GetNumChars()));
        SelectRange(t, hit, hit);
        emit ReturnToCallEnabled(true);
      }
    }
  }
  QApplication::restoreOverrideCursor();
}

void TEditComponents::ClearReturnHistory() {
  history_.Clear();
  emit ReturnToCallEnabled(false);
}

void TEditComponents::ReturnToSubroutineCallClick() {
  const std::optional<TReturnEntry> entry = history_.Newest();
  // An entry whose tab no longer exists stays in the history and nothing happens.
  if (!entry || entry->Tab >= docs_.DocumentCount()) return;
  docs_.ActivateDocument(entry->Tab);
  if (TVizodiViduWidget* e = docs_.DocumentEditor(entry->Tab)) {
    TVizodiVidu& c = e->Control();
    const int32_t end = std::min(kFarAway, c.GetNumChars());
    SelectRange(c, end, end);
    // Clamped in case the text has shrunk since the jump.
    const int32_t position = std::min(entry->Position, c.GetNumChars());
    SelectRange(c, position, position);
  }
  history_.Pop();
  if (history_.Count() == 0) emit ReturnToCallEnabled(false);
}
