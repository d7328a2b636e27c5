// How an editor control meets its settings: the shared templates, auto-replace list and key
// map report to the editor the user works in, setting changes reach every editor of the
// language, and the Options property maps option ordinals onto the settings' bits; a change
// of the options, the wrap column or the wrap-override marks wraps the rows again.
#include <algorithm>
#include <array>
#include <memory>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"

void TCustomVizodiVidu::SetUI() {
  if (FModel.Destroying()) return;
  // The settings outlive editors that share them: a binding whose editor is gone does nothing.
  if (!FBindToken) FBindToken = std::make_shared<TCustomVizodiVidu*>(this);
  std::weak_ptr<TCustomVizodiVidu*> token = FBindToken;
  FSettings->UIEditor = token;
  auto fire = [token](TObject& sender, const std::string& name, std::string& replacement) {
    if (auto editor = token.lock()) (*editor)->TemplateFire(sender, name, replacement);
  };
  TCodeTemplates& templates = FSettings->Templates();
  templates.OnFire = fire;
  if (templates.PopupList && templates.PopupList->Visible()) templates.PopupList->Exit();
  FSettings->AutoReplace().OnFire = fire;
  FSettings->KeyMap().OnCommand = [token](TObject& sender, int32_t& code) {
    if (auto editor = token.lock()) (*editor)->KeyRecognised(sender, code);
  };
}

bool TCustomVizodiVidu::OwnsUI() const { return FBindToken && FSettings->UIEditor.lock() == FBindToken; }

void TCustomVizodiVidu::ShowChangesInUI(bool refreshResources, bool reHighlight) {
  if (refreshResources) FSettings->RefreshResources();
  // Every editor registered with these settings takes them up, this one included.
  std::vector<TCustomVizodiVidu*> editors = FSettings->Editors;
  if (std::find(editors.begin(), editors.end(), this) == editors.end()) editors.push_back(this);
  for (TCustomVizodiVidu* editor : editors) {
    const bool was = editor->FReHighlight;
    editor->FReHighlight = reHighlight;
    struct TRestore {
      TCustomVizodiVidu* e;
      bool was;
      ~TRestore() { e->FReHighlight = was; }
    } restore{editor, was};
    editor->Perform(SM_APPLYSETTINGS, 0, 0);
  }
}

bool TCustomVizodiVidu::IsCaretWithinLine(int32_t column, int32_t line) {
  if (line < 0 || line >= FModel.Store()->NumLines) return false;
  int32_t start = 0;
  TLine* segment = FModel.Store()->LineAtRow(line, start);
  const int32_t last = segment->EndsWithCR() ? segment->Len - 1 : segment->Len;
  return last > 0 && CharOffsetToColumn(last - 1, segment) >= column;
}

void TCustomVizodiVidu::SetGutterFont(const TFontAttributes& font) {
  FSettings->SetGutterFont(font);
  FView.InvalidateScreen();
  Invalidate();
}

namespace {
// The option bit of each TVizodiViduOption ordinal.
constexpr std::array<uint32_t, 25> kOptionBits = {
    smoSyntaxHighlight, smoPrintWrap,       smoPrintLineNos,   smoPrintFilename,        smoPrintDate,
    smoPrintPageNos,    smoWordWrap,        smoAutoIndent,     smoTabToColumn,          smoWrapOverride,
    smoWordSelect,      smoShowRMargin,     smoShowGutter,     smoShowWrapColumn,       smoTitleAsFilename,
    smoProcessDroppedFiles, smoBlockOverwriteCursor, smoShowWrapGlyph, smoColumnTrack, smoUseTAB,
    smoSmartFill,       smoOLEDragSource,   smoCaretAfterEOL,  smoLineNumbers,          smoShowAllChars};
}  // namespace

uint32_t TCustomVizodiVidu::GetOptions() const {
  uint32_t set = 0;
  for (size_t i = 0; i < kOptionBits.size(); ++i)
    if (FSettings->Has(kOptionBits[i])) set |= 1u << i;
  return set;
}

void TCustomVizodiVidu::SetOptions(uint32_t options) {
  uint32_t bits = 0;
  for (size_t i = 0; i < kOptionBits.size(); ++i)
    if (options & (1u << i)) bits |= kOptionBits[i];
  Perform(SM_OPTIONS, smSet, static_cast<intptr_t>(bits));
  UpdateScrollBars();
}

void TCustomVizodiVidu::SetWordWrap(bool value) {
  if (value == GetWordWrap()) return;
  const uint32_t bits = value ? FSettings->Options | smoWordWrap : FSettings->Options & ~uint32_t{smoWordWrap};
  Perform(SM_OPTIONS, smSet, static_cast<intptr_t>(bits));
}

void TCustomVizodiVidu::SetWrapColumn(int32_t value) {
  // The property is a 16-bit column.
  value = static_cast<uint16_t>(value);
  if (value == FSettings->WordWrapColumn) return;
  FSettings->WordWrapColumn = value;
  if (!HasOption(smoWordWrap)) return;
  UpdateFormat(nullptr, nullptr);
  // Its line crosses every row, also those the new width leaves as they were.
  MarkVisibleForRepaint();
  CaretInView();
  FModel.AddChangeReasons(smrcOPTIONS);
  DoChange();
  Invalidate();
}

void TCustomVizodiVidu::SetWROverrideMarks(std::string_view marks) {
  if (marks == FSettings->WrapOverride) return;
  FSettings->WrapOverride = std::string(marks);
  if (!HasOption(smoWordWrap)) return;
  UpdateFormat(nullptr, nullptr);
  FModel.AddChangeReasons(smrcOPTIONS);
  DoChange();
  Invalidate();
}

void TCustomVizodiVidu::SetOptionBits(uint32_t options, bool quiet) {
  const uint32_t old = FSettings->Options;
  FSettings->Options = options;
  const uint32_t changed = old ^ options;
  if (changed & smoWordWrap) {
    FView.SetLeftColumn(0);
    FModel.Store()->MaxLength = 0;
    UpdateFormat(nullptr, nullptr);
  } else if ((changed & smoWrapOverride) && HasOption(smoWordWrap)) {
    UpdateFormat(nullptr, nullptr);
  }
  // A later change of the highlighter's settings compares with these.
  FSavedOptions = FSettings->Options;
  FSavedWrapColumn = FSettings->WordWrapColumn;
  if (quiet || !FView.Redraw()) return;
  CaretInView();
  FModel.AddChangeReasons(smrcOPTIONS);
  FView.InvalidateScreen();
  ShowChangesInUI(false, false);
  DoChange();
}
