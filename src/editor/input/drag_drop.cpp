// Drag and drop of TCustomVizodiVidu: the control as a drop target for text, HTML and file
// names, and as the source of a drag of its own selection. A drop is one undo step; a move
// of the control's own selection is one step together with the removal of the original.
#include "editor/input/drag_drop.h"

#include <algorithm>

#include "editor/control/control_parts.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/document/undo_stack.h"

namespace {
int32_t GetDropEffect(bool ctrl) { return ctrl ? DROPEFFECT_COPY : DROPEFFECT_MOVE; }

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    size_t end = text.find_first_of("\r\n");
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
  }
  return lines;
}

// The data bits a drop of DATA offers to a control with the given options.
uint16_t OfferedTypes(const TDropData& data, bool files) {
  uint16_t types = 0;
  if (data.UnicodeText) types |= stUnicode;
  if (data.Text) types |= stText;
  if (data.Html) types |= stHTML;
  if (data.FileNames && files) types |= stFileNames;
  return types;
}
}  // namespace

void TCustomVizodiVidu::OLE_SHOWPOS(int32_t x, int32_t y) {
  if (x < 0 && y < 0) {
    FDropIndex = -1;
  } else {
    FDropIndex = IndexFromPos({std::max(x, LeftRefPoint()), y});
  }
  FDropPoint = {x, y};
  // Near the edges the view follows the drag, as it follows a selecting mouse.
  if (FOleDragging && (x >= 0 || y >= 0)) MouseMove(TShiftState{}, x, y);
  Invalidate();
}

int32_t TCustomVizodiVidu::OleDragEnter(const TDropData& data, bool ctrl, TPoint point) {
  FDropTypes = OfferedTypes(data, HasOption(smoProcessDroppedFiles));
  FDropAccepted = FDropTypes != 0;
  if (!FDropAccepted) return DROPEFFECT_NONE;
  FDragData = data;
  FOleDragging = true;
  OLE_SHOWPOS(point.X, point.Y);
  return GetDropEffect(ctrl);
}

int32_t TCustomVizodiVidu::OleDragOver(bool ctrl, TPoint point) {
  OLE_SHOWPOS(point.X, point.Y);
  int32_t effect = FDropAccepted ? GetDropEffect(ctrl) : DROPEFFECT_NONE;
  if (OnOLEDragOver) OnOLEDragOver(this, &FDragData, effect, point);
  return effect;
}

void TCustomVizodiVidu::OleDragLeave() {
  FOleDragging = false;
  FDropAccepted = false;
  FDragData = {};
  OLE_SHOWPOS(-1, -1);
}

int32_t TCustomVizodiVidu::OleDrop(const TDropData& data, bool ctrl, TPoint point) {
  OLE_SHOWPOS(point.X, point.Y);
  FDragData = {};
  const int32_t effect = GetDropEffect(ctrl);
  const uint16_t offered = OfferedTypes(data, HasOption(smoProcessDroppedFiles));
  uint16_t types = offered | stAsText | stFileDropEvent;
  if (OnDataDrop) OnDataDrop(this, types);
  const uint16_t available = types & offered;
  const uint16_t options = types & kSourceOptionBits;
  int32_t result = DROPEFFECT_NONE;
  if (available && !(options & stIgnore)) {
    if ((available & stHTML) && data.Html) {
      OnTextDropped(*data.Html, effect, stHTML | options, result);
    } else if ((available & stText) && data.Text) {
      OnTextDropped(*data.Text, effect, stText | options, result);
    } else if ((available & stUnicode) && data.UnicodeText) {
      OnTextDropped(*data.UnicodeText, effect, stUnicode | options, result);
    } else if ((available & stFileNames) && data.FileNames) {
      std::string names;
      for (const std::string& name : *data.FileNames) names += name + "\r\n";
      // The files stay where they are, whatever the keys said.
      OnTextDropped(std::move(names), DROPEFFECT_COPY, stFileNames | options, result);
    }
  }
  FOleDragging = false;
  FDropAccepted = false;
  return result;
}

void TCustomVizodiVidu::BeginDropUpdate() {
  FDropUpdate = FView.Redraw();
  if (FDropUpdate) Perform(WM_SETREDRAW, 0, 0);
  UndoTransBegin(utDrop);
}

void TCustomVizodiVidu::EndDropUpdate() {
  UndoTransEnd(utDrop);
  if (FDropUpdate) Perform(WM_SETREDRAW, 1, 0);
  FDropUpdate = false;
}

void TCustomVizodiVidu::OnTextDropped(std::string text, int32_t effect, uint16_t types, int32_t& result) {
  result = effect;
  ProcessTextFormat(text, types);
  if ((types & stFileNames) && (types & stFileDropEvent) && HasOption(smoProcessDroppedFiles) && OnFilesDropped) {
    std::vector<std::string> files = SplitLines(text);
    OnFilesDropped(this, files, FDropPoint);
    if (!(types & stAsText)) {
      FOleDragging = false;
      return;
    }
    text.clear();
    for (const std::string& name : files) text += name + "\r\n";
  }
  const TChRange selection = Normalise(FSelection);
  if (FOwnDrag && selection.Start != selection.End && FDropIndex >= selection.Start && FDropIndex <= selection.End) {
    // The selection dropped inside itself: nothing changes.
    FOleDragging = false;
    result = DRAGDROP_S_CANCEL;
    return;
  }
  FOleDragging = false;
  if (FReadOnly) {
    // Nothing went in, so the source must not remove what it offered.
    result = DROPEFFECT_NONE;
    return;
  }
  if (FDropIndex < 0) FDropIndex = FSelection.End;
  if (effect == DROPEFFECT_MOVE) {
    BeginDropUpdate();
    if (FOwnDrag) {
      if (FDropIndex > selection.End) FDropIndex -= selection.End - selection.Start;
      ReplaceSelMessage({}, true);
      ParseText();
    }
    Perform(EM_SETSEL, FDropIndex, FDropIndex);
    std::string_view view = text;
    ReplaceSelMessage(view, true);
  } else {
    BeginDropUpdate();
    Perform(EM_SETSEL, FDropIndex, FDropIndex);
    SetSelText(text);
  }
  // The drag's source closes its own drop when its drag ends.
  if (!FOwnDrag) {
    ParseText();
    EndDropUpdate();
  }
}

int32_t TCustomVizodiVidu::ExecuteOleDrag(const std::string& text, int32_t allowed) {
  return FWindow ? FWindow->DoDragDrop(text, allowed) : DROPEFFECT_NONE;
}

void TCustomVizodiVidu::StartOleDrag() {
  if (!HasOption(smoOLEDragSource)) return;
  FOleDragging = true;
  FOwnDrag = true;
  FDropIndex = -1;
  int32_t effect = DROPEFFECT_NONE;
  {
    struct TDone {
      TCustomVizodiVidu* c;
      ~TDone() {
        TControlParts::Mouse(*c).FOleDragging = false;
        TControlParts::Mouse(*c).FOwnDrag = false;
      }
    } done{this};
    effect = ExecuteOleDrag(GetSelText(), FReadOnly ? DROPEFFECT_COPY : DROPEFFECT_MOVE | DROPEFFECT_COPY);
  }
  if (effect == DROPEFFECT_MOVE) {
    const TChRange selection = Normalise(FSelection);
    if (selection.Start == selection.End)
      Perform(EM_SETSEL, FDropIndex, FSelection.End);  // moved within this control
    else
      ReplaceSelMessage({}, false);  // moved elsewhere: the original goes
    FChangeReasons |= smrcUSEREDIT | smrcTEXT | smrcSELECTION;
  } else if (effect == DROPEFFECT_COPY && FDropIndex >= 0) {
    Perform(EM_SETSEL, FDropIndex, FSelection.End);
  }
  if (effect != DROPEFFECT_NONE) {
    EndDropUpdate();
    DoChange();
  }
  FDropIndex = -1;
}
