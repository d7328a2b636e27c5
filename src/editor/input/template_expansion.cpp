// Code templates and auto-replace at work in an editor: the activation key expands the name
// before the caret or opens the pop-up list; TemplateFire puts the body into the text,
// indented to its column, with the caret at its "|", as one undo step.
#include <algorithm>

#include "base/string_scanner.h"
#include "editor/control/control_parts.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/control/script_lines.h"
#include "editor/document/ed_stream.h"
#include "editor/document/normalise.h"
#include "editor/document/undo_stack.h"
#include "editor/settings/auto_replace.h"

namespace {

// The name part of a pop-up item: the text after its tab.
std::string ItemName(const std::string& item) {
  const size_t tab = item.find('\t');
  return tab == std::string::npos ? item : item.substr(tab + 1);
}

// A lexer stream over EDITOR's text, standing on character INDEX.
void PlaceStream(TCustomVizodiVidu& editor, TEdStream& stream, int32_t index) {
  int32_t row = 0, start = 0;
  TLine* segment = TControlParts::Store(editor)->LineAtChar(index, row, start);
  stream.UseBuffer(segment, segment ? index - start : 0, start);
}

}  // namespace

bool TMacroKeywords::KeyPressed(TCustomVizodiVidu& editor, uint16_t& key, TShiftState shift, bool& handled) {
  TypedWord.clear();
  handled = false;
  if (!IsActivateKey(key, shift)) return false;
  const int32_t caret = TControlParts::Selection(editor).End;
  if (TControlParts::Store(editor)->NumChars > 0 && OnFire) {
    TEdStream stream(TControlParts::Store(editor));
    PlaceStream(editor, stream, caret);
    if (const TTemplateEntry* entry = MatchBeforeCaret(stream)) {
      std::string replacement = entry->Body;
      const std::string name = TypedWord;
      OnFire(*this, name, replacement);
      handled = SwallowKey;
      return true;
    }
  }
  // No name ends at the caret: the word before it, unless the caret stands inside a word,
  // is what the user typed of a name.
  const char at = editor.CharAt(caret);
  if (!editor.IsWordStart(at) && !editor.IsWordChar(at)) {
    int32_t start = caret;
    while (start > 0 && editor.IsWordChar(editor.CharAt(start - 1))) --start;
    TypedWord = TSM_Lowered(editor.TextRange(start, caret));
  }
  if (Entries() && AllowPopup) {
    if (!TypedWord.empty()) {
      const int32_t length = static_cast<int32_t>(TypedWord.size());
      editor.SetSelectionRange({caret - length, caret}, false);
    }
    editor.OpenTemplatePopup(*this);
  }
  return false;
}

std::vector<std::string> TMacroKeywords::PopupItems() const {
  std::vector<std::string> items;
  if (const TEntries* entries = Entries())
    for (const auto& [name, entry] : *entries) items.push_back(entry->Description + '\t' + name);
  return items;
}

int32_t TMacroKeywords::PopupPreselection(const std::vector<std::string>& items) const {
  for (size_t i = 0; i < items.size(); ++i)
    if (ItemName(items[i]).find(TypedWord) != std::string::npos) return static_cast<int32_t>(i);
  return 0;
}

int32_t TMacroKeywords::PopupSearch(const std::vector<std::string>& items, std::string_view typed, bool& consumed) {
  SearchText += typed;
  const std::string wanted = TSM_Lowered(SearchText);
  for (size_t i = 0; i < items.size(); ++i) {
    if (TSM_Lowered(ItemName(items[i])).starts_with(wanted)) {
      consumed = true;
      return static_cast<int32_t>(i);
    }
  }
  const bool first = SearchText.size() == typed.size();
  SearchText.clear();
  if (first) {
    consumed = false;
    return -1;
  }
  // The character may start another name: search again with it alone.
  const int32_t found = PopupSearch(items, typed, consumed);
  consumed = true;
  return found;
}

void TMacroKeywords::FirePopupItem(TCustomVizodiVidu& editor, const std::string& item) {
  if (!OnFire) return;
  const std::string name = TSM_Lowered(ItemName(item));
  std::string body;
  if (const TEntries* entries = Entries()) {
    auto it = entries->find(name);
    if (it != entries->end()) body = it->second->Body;
  }
  // A typed word that is no part of the chosen name stays in the text before the body.
  if (TypedWord.empty() || name.find(TypedWord) == std::string::npos) {
    const int32_t end = std::max(TControlParts::Selection(editor).Start, TControlParts::Selection(editor).End);
    editor.SetSelectionRange({end, end}, false);
  }
  OnFire(*this, std::string(), body);
}

TTemplatePopupList::~TTemplatePopupList() {
  if (Templates && Templates->PopupList == this) Templates->PopupList = nullptr;
}

TMacroKeywords::~TMacroKeywords() {
  if (PopupList) PopupList->Templates = nullptr;
}

void TMacroKeywords::SetPopupList(TTemplatePopupList* list) {
  if (PopupList && PopupList != list) PopupList->Templates = nullptr;
  PopupList = list;
  if (list) list->Templates = this;
}

void TCustomVizodiVidu::OpenTemplatePopup(TMacroKeywords& templates) {
  if (Window()) Window()->OpenTemplatePopup(templates);
}

void TCustomVizodiVidu::TemplateFire(TObject& sender, const std::string& name, std::string& replacement) {
  const auto* macros = dynamic_cast<const TMacroKeywords*>(&sender);
  if (!macros) return;
  TChRange selection = Normalise(FModel.Selection());
  const int32_t length = static_cast<int32_t>(name.size());
  if (&sender == &FSettings->Templates()) {
    if (OnTemplateEvent) OnTemplateEvent(*this, name, replacement);
  } else if (&sender == &FSettings->AutoReplace()) {
    const int32_t nameStart = selection.Start - length;
    TEdStream stream(FModel.Store());
    PlaceStream(*this, stream, std::max(nameStart, 0));
    const TWordCharTests tests{[this](char c) { return IsWordChar(c); }, [this](char c) { return IsWordStart(c); }};
    bool allowed = nameStart >= 0 && AutoReplaceAllowed(stream, nameStart, name, replacement, tests);
    if (OnAutoReplace) OnAutoReplace(this, stream, name, replacement, allowed);
    if (!allowed) return;
  }
  // The typed name becomes the selection that the body replaces.
  if (length > 0 && selection.Start >= length) {
    selection.Start -= length;
    SetSelectionRange(selection, true);
  }
  std::string text = NormaliseText(replacement);
  if (macros->IndentBody && !text.empty()) {
    // Continuation lines start at the column where the body starts in its line (not in its
    // row, when word wrap cut the line).
    const std::string indent(static_cast<size_t>(ScriptColumnOfIndex(*this, selection.Start)), ' ');
    std::string indented;
    for (char c : text) {
      indented.push_back(c);
      if (c == '\r') indented += indent;
    }
    text = std::move(indented);
  }
  size_t marker = std::string::npos;
  if (macros->CaretMarker) {
    marker = text.find('|');
    if (marker != std::string::npos) text.erase(marker, 1);
  }
  UndoTransBegin(utTemplate);
  std::string_view inserted = text;
  if (marker == std::string::npos) {
    ReplaceSelMessage(inserted, false);
  } else {
    ReplaceSelMessage(inserted, true);
    FModel.AddChangeReasons(smrcTEXT | smrcUSEREDIT);
    const int32_t caret = selection.Start + static_cast<int32_t>(marker);
    SetSelectionRange({caret, caret}, false);
  }
  UndoTransEnd(utTemplate);
}
