// The editor control's drag and drop: the control as a drop target for text, HTML and file
// names, and as the source of a drag of its own selection. A drop is one undo step; a move
// of the control's own selection is one step together with the removal of the original.
#include "editor/input/drag_drop_handler.h"

#include <algorithm>

#include "editor/document/undo_stack.h"
#include "editor/editing/change_reasons.h"
#include "editor/editing/edit_model.h"
#include "editor/input/input_target.h"
#include "editor/settings/editor_settings.h"

namespace {
// Selects from ANCHOR to CARET as the selection message does: an anchor of -1, or 0 with a
// caret of -1, selects everything.
void SetSel(TEditModel& m, int32_t anchor, int32_t caret) {
  TChRange range{anchor, caret};
  if (range.Start == -1 || (range.Start == 0 && range.End == -1)) range = {-1, 0};
  m.SetSelectionRange(range, false);
}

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

void TDragDrop::OLE_SHOWPOS(int32_t x, int32_t y) {
  if (x < 0 && y < 0) {
    s_.FDropIndex = -1;
  } else {
    s_.FDropIndex = c_.IndexFromPos({std::max(x, c_.LeftRefPoint()), y});
  }
  s_.FDropPoint = {x, y};
  // Near the edges the view follows the drag, as it follows a selecting mouse.
  if (s_.FOleDragging && (x >= 0 || y >= 0)) c_.MouseMove(TShiftState{}, x, y);
  c_.Invalidate();
}

int32_t TDragDrop::OleDragEnter(const TDropData& data, bool ctrl, TPoint point) {
  s_.FDropTypes = OfferedTypes(data, m_.HasOption(smoProcessDroppedFiles));
  s_.FDropAccepted = s_.FDropTypes != 0;
  if (!s_.FDropAccepted) return DROPEFFECT_NONE;
  s_.FDragData = data;
  s_.FOleDragging = true;
  OLE_SHOWPOS(point.X, point.Y);
  return GetDropEffect(ctrl);
}

int32_t TDragDrop::OleDragOver(bool ctrl, TPoint point) {
  OLE_SHOWPOS(point.X, point.Y);
  int32_t effect = s_.FDropAccepted ? GetDropEffect(ctrl) : DROPEFFECT_NONE;
  if (c_.InputEvents().OnOLEDragOver) c_.InputEvents().OnOLEDragOver(&c_.Sender(), &s_.FDragData, effect, point);
  return effect;
}

void TDragDrop::OleDragLeave() {
  s_.FOleDragging = false;
  s_.FDropAccepted = false;
  s_.FDragData = {};
  OLE_SHOWPOS(-1, -1);
}

int32_t TDragDrop::OleDrop(const TDropData& data, bool ctrl, TPoint point) {
  OLE_SHOWPOS(point.X, point.Y);
  s_.FDragData = {};
  const int32_t effect = GetDropEffect(ctrl);
  const uint16_t offered = OfferedTypes(data, m_.HasOption(smoProcessDroppedFiles));
  uint16_t types = offered | stAsText | stFileDropEvent;
  if (c_.InputEvents().OnDataDrop) c_.InputEvents().OnDataDrop(&c_.Sender(), types);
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
  s_.FOleDragging = false;
  s_.FDropAccepted = false;
  return result;
}

void TDragDrop::BeginDropUpdate() {
  s_.FDropUpdate = c_.Redraw();
  if (s_.FDropUpdate) c_.SetRedraw(false);
  m_.UndoTransBegin(utDrop);
}

void TDragDrop::EndDropUpdate() {
  m_.UndoTransEnd(utDrop);
  if (s_.FDropUpdate) c_.SetRedraw(true);
  s_.FDropUpdate = false;
}

void TDragDrop::OnTextDropped(std::string text, int32_t effect, uint16_t types, int32_t& result) {
  result = effect;
  ProcessTextFormat(text, types);
  if ((types & stFileNames) && (types & stFileDropEvent) && m_.HasOption(smoProcessDroppedFiles) && c_.InputEvents().OnFilesDropped) {
    std::vector<std::string> files = SplitLines(text);
    c_.InputEvents().OnFilesDropped(&c_.Sender(), files, s_.FDropPoint);
    if (!(types & stAsText)) {
      s_.FOleDragging = false;
      return;
    }
    text.clear();
    for (const std::string& name : files) text += name + "\r\n";
  }
  const TChRange selection = Normalise(m_.Selection());
  if (s_.FOwnDrag && selection.Start != selection.End && s_.FDropIndex >= selection.Start && s_.FDropIndex <= selection.End) {
    // The selection dropped inside itself: nothing changes.
    s_.FOleDragging = false;
    result = DRAGDROP_S_CANCEL;
    return;
  }
  s_.FOleDragging = false;
  if (c_.GetReadOnly()) {
    // Nothing went in, so the source must not remove what it offered.
    result = DROPEFFECT_NONE;
    return;
  }
  if (s_.FDropIndex < 0) s_.FDropIndex = m_.Selection().End;
  if (effect == DROPEFFECT_MOVE) {
    BeginDropUpdate();
    if (s_.FOwnDrag) {
      if (s_.FDropIndex > selection.End) s_.FDropIndex -= selection.End - selection.Start;
      m_.ReplaceSel({}, true);
      c_.ParseText();
    }
    SetSel(m_, s_.FDropIndex, s_.FDropIndex);
    std::string_view view = text;
    m_.ReplaceSel(view, true);
  } else {
    BeginDropUpdate();
    SetSel(m_, s_.FDropIndex, s_.FDropIndex);
    m_.ReplaceSel(text, false);
  }
  // The drag's source closes its own drop when its drag ends.
  if (!s_.FOwnDrag) {
    c_.ParseText();
    EndDropUpdate();
  }
}

void TDragDrop::StartOleDrag() {
  if (!m_.HasOption(smoOLEDragSource)) return;
  s_.FOleDragging = true;
  s_.FOwnDrag = true;
  s_.FDropIndex = -1;
  int32_t effect = DROPEFFECT_NONE;
  {
    struct TDone {
      TDragState& s;
      ~TDone() {
        s.FOleDragging = false;
        s.FOwnDrag = false;
      }
    } done{s_};
    effect = c_.ExecuteOleDrag(m_.ExportRange(Normalise(m_.Selection()).Start, Normalise(m_.Selection()).End), c_.GetReadOnly() ? DROPEFFECT_COPY : DROPEFFECT_MOVE | DROPEFFECT_COPY);
  }
  if (effect == DROPEFFECT_MOVE) {
    const TChRange selection = Normalise(m_.Selection());
    if (selection.Start == selection.End)
      SetSel(m_, s_.FDropIndex, m_.Selection().End);  // moved within this control
    else
      m_.ReplaceSel({}, false);  // moved elsewhere: the original goes
    m_.AddChangeReasons(smrcUSEREDIT | smrcTEXT | smrcSELECTION);
  } else if (effect == DROPEFFECT_COPY && s_.FDropIndex >= 0) {
    SetSel(m_, s_.FDropIndex, m_.Selection().End);
  }
  if (effect != DROPEFFECT_NONE) {
    EndDropUpdate();
    c_.DoChange();
  }
  s_.FDropIndex = -1;
}
