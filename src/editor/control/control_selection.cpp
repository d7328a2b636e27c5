// Caret and selection of TCustomVizodiVidu as the control shows and reports them, text access
// and the word tests; the selection itself is the model's (editing/selection.cpp).
#include <algorithm>
#include <cstring>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/document/text_chars.h"
#include "editor/document/undo_stack.h"

void TCustomVizodiVidu::DoChange() {
  if (FModel.Loading() || FModel.Destroying() || FView.UpdateLock() || !FView.Redraw()) return;
  ParseText();
  if (OnChange && FModel.ChangeReasons() != 0) OnChange(this);
  FModel.ClearChangeReasons();
  FPendingParseLine = nullptr;
}

void TCustomVizodiVidu::MarkVisibleForRepaint() {
  // Rows outside the view are drawn afresh when they scroll in, so marking them would
  // only cost time in long documents.
  FView.InvalidateScreen();
  FixRefPoint();
  TLine* line = FModel.Store()->TopLine;
  for (int32_t i = 0; line && i <= FView.VisibleRows(); ++i, line = line->Next()) line->Flags |= lfRepaint;
}

int32_t TCustomVizodiVidu::GetSelStart() { return FModel.SelStart(); }

void TCustomVizodiVidu::SetSelStart(int32_t index) {
  TChRange range{index, index};
  SetSelectionRange(range, false);
}

int32_t TCustomVizodiVidu::GetSelLength() { return FModel.SelLength(); }

void TCustomVizodiVidu::SetSelLength(int32_t length) {
  TChRange range = Normalise(FModel.Selection());
  range.End = range.Start + length;
  SetSelectionRange(range, false);
}

std::string TCustomVizodiVidu::GetSelText() {
  TChRange range = Normalise(FModel.Selection());
  return ExportRange(range.Start, range.End);
}

void TCustomVizodiVidu::SetSelText(std::string_view text) {
  ReplaceSelMessage(text, false);
}

int32_t TCustomVizodiVidu::GetSelTextBuf(char* buffer, int32_t size) {
  if (!buffer || size <= 0) return 0;
  std::string text = GetSelText();
  size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int32_t>(n);
}

void TCustomVizodiVidu::SetSelTextBuf(std::string_view text) {
  ReplaceSelMessage(text, false);
}

void TCustomVizodiVidu::SelectAll() {
  TChRange range{0, FModel.Store()->NumChars};
  SetSelectionRange(range, false);
}

void TCustomVizodiVidu::Clear() {
  bool redraw = FView.Redraw();
  Perform(WM_SETREDRAW, 0, 0);
  TChRange all{0, FModel.Store()->NumChars};
  SetSelectionRange(all, true);
  ReplaceSelMessage({}, true);
  // The quiet replace kept the view where it stood, maybe columns past the end of what is
  // left now: it comes back with the caret.
  CaretInView();
  if (redraw) Perform(WM_SETREDRAW, 1, 0);
  DoUndoNotify(uoEmpty);
  // A text typed after this is no longer the file's: none of its line ends is kept.
  FTransferServices.ForgetOwnLineEnds();
}

// In UTF-8 every byte of 128 and above belongs to a word: so a word move or a word selection
// never ends inside a character, and a word of letters such as "café" is one word.
bool TCustomVizodiVidu::IsWordStart(char c) const {
  if (fn_CharStartsWord) return fn_CharStartsWord(c);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
         (static_cast<unsigned char>(c) >= 0x80 && TextIsUtf8());
}

bool TCustomVizodiVidu::IsWordChar(char c) const {
  if (fn_CharIsInWord) return fn_CharIsInWord(c);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '\'' || (static_cast<unsigned char>(c) >= 0x80 && TextIsUtf8());
}

int32_t TCustomVizodiVidu::WordBefore() {
  int32_t caret = FModel.Selection().End;
  if (caret == 0 || FModel.Store()->NumChars == 0) return caret;
  auto wordish = [&](int32_t i) { return IsWordChar(CharAt(i)) || IsWordStart(CharAt(i)); };
  // Steps back over word characters from POS and answers where the word starts.
  auto wordStart = [&](int32_t pos) {
    while (pos > 0 && IsWordChar(CharAt(pos))) --pos;
    if (!IsWordStart(CharAt(pos))) ++pos;
    return pos;
  };
  int32_t pos = caret;
  if (wordish(pos)) {
    --pos;
    if (wordish(pos)) return wordStart(pos);
  }
  while (pos > 0 && !IsWordChar(CharAt(pos))) --pos;
  if (!wordish(pos)) return -1;
  return wordStart(pos);
}

int32_t TCustomVizodiVidu::WordAfter() {
  int32_t pos = FModel.Selection().End;
  int32_t end = FModel.Store()->NumChars;
  if (pos < end && IsWordStart(CharAt(pos))) ++pos;
  while (pos < end && IsWordChar(CharAt(pos))) ++pos;
  while (pos < end && !IsWordChar(CharAt(pos))) ++pos;
  if (pos >= end || IsWordChar(CharAt(pos)) || IsWordStart(CharAt(pos))) return pos;
  return -1;
}
