// Decorations of TCustomVizodiVidu that leave the text alone: user glyphs and colours per
// row, and the gutter, margin and colour properties of the settings in use.
#include <algorithm>

#include "editor/control/control_parts.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/view/margin_view.h"

namespace {
uint16_t GlyphBit(uint16_t glyph) { return TMarginView::GlyphBit(glyph); }

// The segment of 1-based ROW (0 and below: the first; past the end: the last); null for an
// empty document.
TLine* DecoratedRow(TCustomVizodiVidu& c, int32_t row) {
  int32_t start = 0, reached = 0;
  return c.LineFromLineIndex(std::max(row, 1) - 1, start, reached);
}

void Touched(TCustomVizodiVidu& c, TLine* line) {
  line->Flags |= lfRepaint;
  c.Invalidate();
}

// Gives LINE the glyphs GLYPHS; only a change is repainted (the IDE clears glyphs on every
// row that lines come to, a whole file's rows when one is loaded).
void SetGlyphs(TCustomVizodiVidu& c, TLine* line, uint16_t glyphs) {
  if (TMarginView::SetGlyphs(*TControlParts::Store(c), line, glyphs)) Touched(c, line);
}
}  // namespace

void TCustomVizodiVidu::AddLineGlyph(uint16_t glyph, int32_t row) {
  TLine* line = glyph ? DecoratedRow(*this, row) : nullptr;
  if (!line) return;
  SetGlyphs(*this, line, FModel.Store()->GlyphBits(line) | GlyphBit(glyph));
}

void TCustomVizodiVidu::RemoveLineGlyph(uint16_t glyph, int32_t row) {
  TLine* line = glyph ? DecoratedRow(*this, row) : nullptr;
  if (!line) return;
  SetGlyphs(*this, line, FModel.Store()->GlyphBits(line) & static_cast<uint16_t>(~GlyphBit(glyph)));
}

bool TCustomVizodiVidu::LineHasGlyph(uint16_t glyph, int32_t row) {
  TLine* line = glyph ? DecoratedRow(*this, row) : nullptr;
  return line && (FModel.Store()->GlyphBits(line) & GlyphBit(glyph)) != 0;
}

uint16_t TCustomVizodiVidu::GetLineGlyph(int32_t row) {
  TLine* line = DecoratedRow(*this, row);
  return line ? FModel.Store()->GlyphBits(line) : 0;
}

void TCustomVizodiVidu::SetLineGlyph(int32_t row, uint16_t glyphs) {
  if (TLine* line = DecoratedRow(*this, row)) {
    SetGlyphs(*this, line, glyphs);
  }
}

int32_t TCustomVizodiVidu::GetLineColor(int32_t row) {
  TLine* line = DecoratedRow(*this, row);
  return line ? FModel.Store()->LineColor(line) : -1;
}

void TCustomVizodiVidu::SetLineColor(int32_t row, int32_t color) {
  if (TLine* line = DecoratedRow(*this, row)) {
    FModel.Store()->SetLineColor(line, color);
    Touched(*this, line);
  }
}

int32_t TCustomVizodiVidu::GetLineTextColor(int32_t row) {
  TLine* line = DecoratedRow(*this, row);
  return line ? FModel.Store()->LineTextColor(line) : -1;
}

void TCustomVizodiVidu::SetLineTextColor(int32_t row, int32_t color) {
  if (TLine* line = DecoratedRow(*this, row)) {
    FModel.Store()->SetLineTextColor(line, color);
    Touched(*this, line);
  }
}

// ---- Gutter, margin and colours: they live in the settings, shared by every editor of
// the language, so each change is applied to all of them.

namespace {
// A change of the text's left edge moves the window-width wrap.
void LeftEdgeMoved(TCustomVizodiVidu& c) {
  if (c.HasOption(smoWordWrap) && c.Settings().WordWrapColumn == 0) c.UpdateFormat(nullptr, nullptr);
}
}  // namespace

void TCustomVizodiVidu::SetGutter(int32_t value) {
  if (!TMarginView::GutterFits(value, FView.ClientWidth()) || value == FSettings->GutterWidth) return;
  FSettings->GutterWidth = value;
  FView.InvalidateScreen();
  LeftEdgeMoved(*this);
  ShowChangesInUI(false, false);
}

void TCustomVizodiVidu::SetGutterColor(TColor value) {
  if (value == FSettings->GutterColor) return;
  FSettings->GutterColor = value;
  FView.InvalidateScreen();
  ShowChangesInUI(false, false);
}

void TCustomVizodiVidu::SetMargin(int32_t value) {
  // A negative margin would put text over the gutter.
  if (value == FSettings->MarginWidth || !TMarginView::MarginFits(value, FView.Measurer().CharWidth())) return;
  FSettings->MarginWidth = value;
  LeftEdgeMoved(*this);
  ShowChangesInUI(false, false);
}

void TCustomVizodiVidu::SetMarginColor(TColor value) {
  if (value == FSettings->MarginColor) return;
  FSettings->MarginColor = value;
  ShowChangesInUI(false, false);
}

void TCustomVizodiVidu::SetSelTextColor(TColor value) {
  if (value == FSettings->SelTextColor) return;
  FSettings->SelTextColor = value;
  ShowChangesInUI(false, false);
}

void TCustomVizodiVidu::SetSelTextBack(TColor value) {
  if (value == FSettings->SelTextBack) return;
  FSettings->SelTextBack = value;
  ShowChangesInUI(false, false);
}

void TCustomVizodiVidu::Setdef_TextColor(TColor value) {
  TFormatEntry format = FSettings->GetFormatEntry(0);
  if (value == format.TextColor) return;
  format.TextColor = value;
  FSettings->SetFormatEntry(0, format);
  FModel.AddChangeReasons(smrcEFFECT);
  ShowChangesInUI(false, false);
}

void TCustomVizodiVidu::Setdef_BackColor(TColor value) {
  TFormatEntry format = FSettings->GetFormatEntry(0);
  if (value == format.BackColor) return;
  format.BackColor = value;
  format.UseDefaultBack = 0;
  FSettings->SetFormatEntry(0, format);
  ShowChangesInUI(false, false);
}

void TCustomVizodiVidu::Setdef_FontStyle(uint8_t value) {
  TFormatEntry format = FSettings->GetFormatEntry(0);
  if (value == format.Style) return;
  format.Style = value;
  format.UseDefaultText = 0;
  FSettings->SetFormatEntry(0, format);
  ShowChangesInUI(false, false);
}
