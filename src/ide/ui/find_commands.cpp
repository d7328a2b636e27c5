// Find, Find Again, Highlight All Found, the word-at-caret search, Replace and Replace All,
// and Go to Line. The control does the searching (its find message); these commands prepare
// the selection, ask, and act on the answer.
#include <QCheckBox>
#include <QLineEdit>

#include "editor/control/caret_control.h"
#include "editor/control/lines_adapter.h"
#include "editor/control/messages.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "ide/ui/edit_components.h"
#include "ide/ui/edit_host.h"
#include "ide/ui/edit_selection.h"
#include "ide/ui/find_dialogs.h"
#include "ide/ui/goto_line_dialog.h"
#include "ide/editing/word_at_caret.h"

namespace {
constexpr size_t kSelectionAsFindText = 40;  // a selection shorter than this becomes the find text
constexpr size_t kReplaceBlock = 10;         // a selection longer than this bounds Replace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

uintptr_t FlagsOf(const TFindDialog& dialog) {
  uintptr_t flags = smfSearchText;
  if (dialog.WholeWord()) flags |= smfWholeWord;
  if (dialog.MatchCase()) flags |= smfMatchCase;
  return flags;
}

int32_t Ask(TCustomVizodiVidu& c, uintptr_t flags, const std::string& text) {
  return c.DoFindText(flags, text.c_str());
}

// Each opening starts in "Find what" with its text selected: what the user types replaces the
// last search, wherever the focus was left when the window closed.
void ShowDialog(TFindDialog& dialog) {
  dialog.show();
  dialog.raise();
  dialog.activateWindow();
  dialog.FindEdit().setFocus();
  dialog.FindEdit().selectAll();
}
}  // namespace

void TEditComponents::FindClick() {
  if (FindBlocked()) return;
  TVizodiViduWidget* e = Editor();
  if (!e) return;
  TVizodiVidu& c = e->Control();
  const std::string selected = c.GetSelText();
  if (!selected.empty() && selected.size() < kSelectionAsFindText)
    findDialog_->SetFindText(std::string(CutAtLineBreak(selected)));
  c.ClearCustomMarks();
  ShowDialog(*findDialog_);
}

void TEditComponents::FindDialogFind() {
  TVizodiViduWidget* e = Editor();
  const std::string text = findDialog_->FindText();
  if (!e || text.empty()) return;
  TVizodiVidu& c = e->Control();
  const auto length = static_cast<int32_t>(text.size());
  // A hit that is still selected is stepped over.
  const int32_t start = EqualsIgnoringCase(c.GetSelText(), text) ? SelTo(c) : SelFrom(c);
  SelectRange(c, start, start);
  const int32_t hit = Ask(c, FlagsOf(*findDialog_), text);
  if (HighlightAllMode() != 0) {
    if (hit < 0) {
      SetHighlightAll(2);
      return;
    }
    // Resume at the end of the hit, so adjacent hits are marked too.
    SelectRange(c, hit + length, hit + length);
    c.AddMark(hit, length, 0);
    return;
  }
  if (hit < 0) {
    Message("Text not found.");
    return;
  }
  FocusEditor();
  SelectRange(c, hit, hit + length);
  if (findDialog_->isVisible()) {
    ShowHitWhileOpen(*e);
    findDialog_->activateWindow();
  }
}

void TEditComponents::FindNext(const std::string& text, bool matchCase) {
  TFindDialog& find = *findDialog_;
  const bool wasMatchCase = find.MatchCase();
  find.SetFindText(text);
  if (matchCase) find.MatchCaseBox().setChecked(true);
  FindDialogFind();
  find.MatchCaseBox().setChecked(wasMatchCase);
}

void TEditComponents::FindAgainClick() {
  if (FindBlocked()) return;
  if (findDialog_->FindText().empty()) return;
  FindDialogFind();
  FocusEditor();
}

void TEditComponents::HighlightAllFoundClick() {
  if (FindBlocked()) return;
  TVizodiViduWidget* e = Editor();
  if (!e || !docs_.HighlightAll()) return;
  TVizodiVidu& c = e->Control();
  if (HighlightAllMode() != 0) {
    SetHighlightAll(0);
    c.ClearCustomMarks();
    c.RepaintView();
    return;
  }
  if (findDialog_->FindText().empty()) return;
  const TChRange saved = c.Selection();
  c.ClearCustomMarks();
  c.Lines().BeginUpdate();
  SelectRange(c, 0, 0);
  SetHighlightAll(1);
  while (HighlightAllMode() == 1) FindDialogFind();
  SelectRange(c, saved.Start, saved.End);
  c.Lines().EndUpdate();
  c.RepaintView();
  FocusEditor();
}

void TEditComponents::FindNextWordClick() {
  if (docs_.ActivePage() != TEditDocuments::TPage::Script) return;
  TVizodiViduWidget* e = Editor();
  if (!e) return;
  TVizodiVidu& c = e->Control();
  std::string text;
  const std::string selected = c.GetSelText();
  if (!selected.empty()) {
    text = CutAtLineBreak(selected);
  } else {
    const int32_t caret = c.Selection().End;
    const int32_t from = std::max(0, caret - kWordReach);
    const int32_t to = std::min(c.GetNumChars(), caret + kWordReach);
    text = WordAtCaret(c.TextRange(from, to), static_cast<size_t>(caret - from));
  }
  if (text.empty()) return;
  findDialog_->SetFindText(text);
  FindDialogFind();
  FocusEditor();
}

void TEditComponents::ReplaceClick() {
  if (ReplaceBlocked()) return;
  TVizodiViduWidget* e = Editor();
  if (!e) return;
  TVizodiVidu& c = e->Control();
  matchSelected_ = false;
  const std::string selected = c.GetSelText();
  // The block's end in the control's positions, where the hits are counted.
  replaceEnd_ = selected.size() > kReplaceBlock ? SelTo(c) : c.GetNumChars();
  if (!selected.empty() && selected.size() < kSelectionAsFindText)
    replaceDialog_->SetFindText(std::string(CutAtLineBreak(selected)));
  ShowDialog(*replaceDialog_);
}

void TEditComponents::ReplaceDialogFind() {
  TVizodiViduWidget* e = Editor();
  const std::string text = replaceDialog_->FindText();
  if (!e || text.empty()) return;
  TVizodiVidu& c = e->Control();
  const auto length = static_cast<int32_t>(text.size());
  const int32_t start = c.GetSelText() == text ? SelTo(c) : SelFrom(c);
  if (start >= replaceEnd_) {
    matchSelected_ = false;
    return;
  }
  SelectRange(c, start, start);
  const int32_t hit = Ask(c, FlagsOf(*replaceDialog_), text);
  if (hit >= replaceEnd_) {
    matchSelected_ = false;
    return;
  }
  if (hit < 0) {
    matchSelected_ = false;
    if (!replaceAll_) Message("Text not found.");
    return;
  }
  matchSelected_ = true;
  FocusEditor();
  SelectRange(c, hit, hit + length);
  if (replaceDialog_->isVisible()) {
    ShowHitWhileOpen(*e);
    replaceDialog_->activateWindow();
  }
}

void TEditComponents::ReplaceDialogReplace(bool all) {
  TVizodiViduWidget* e = Editor();
  if (!e || replaceDialog_->FindText().empty()) return;
  TVizodiVidu& c = e->Control();
  const std::string replacement = replaceDialog_->ReplaceText();
  // Each replacement moves the block's end by the change in length, so a longer replacement
  // still reaches the block's last matches and a shorter one stops at its end.
  auto replaceOne = [&] {
    const int32_t before = c.GetNumChars();
    c.SetSelText(replacement);
    replaceEnd_ += c.GetNumChars() - before;
    matchSelected_ = false;
  };
  if (!all) {
    if (matchSelected_) replaceOne();
    ReplaceDialogFind();
    return;
  }
  replaceAll_ = true;
  replaceRunning_ = true;
  int count = 0;
  c.Lines().BeginUpdate();
  if (!matchSelected_) ReplaceDialogFind();
  while (matchSelected_) {
    ++count;
    replaceOne();
    ReplaceDialogFind();
  }
  c.Lines().EndUpdate();
  replaceRunning_ = false;
  replaceAll_ = false;
  c.RepaintView();
  if (count > 0)
    Message("Finished. Made " + std::to_string(count) + " replacements.");
  else
    Message("Text not found. No replacements made.");
  // The user goes on in Replace (Escape closes it), whichever window owned the message.
  if (replaceDialog_->isVisible()) {
    replaceDialog_->raise();
    replaceDialog_->activateWindow();
  }
}

void TEditComponents::ShowHitWhileOpen(TVizodiViduWidget& e) {
  if (hitEditor_ != &e) {
    RestoreHideSelection();
    hitEditor_ = &e;
    hitEditorHides_ = e.Control().GetHideSelection();
  }
  e.Control().SetHideSelection(false);
}

void TEditComponents::RestoreHideSelection() {
  if (hitEditor_) hitEditor_->Control().SetHideSelection(hitEditorHides_);
  hitEditor_ = nullptr;
}

void TEditComponents::FindDialogClose() {
  if (!findDialog_->isVisible() && !replaceDialog_->isVisible()) RestoreHideSelection();
  if (docs_.ActivePage() != TEditDocuments::TPage::Script) return;
  FocusEditor();
}

void TEditComponents::GotoLineClick() {
  gotoLine_->open();
}
