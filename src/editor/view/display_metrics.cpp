// The control's face of its view's metrics (edit_view.cpp measures): the measurer through the
// window's fonts, and repaint marking.
#include <algorithm>

#include "editor/control/custom_vizodi_vidu.h"

namespace {
// Widths through the window's fonts: a fixed-pitch font is a grid of cells of the average width,
// a proportional one is measured run by run in the font of the run's display format.
class TWindowMeasurer : public TTextMeasurer {
 public:
  explicit TWindowMeasurer(const TCustomVizodiVidu& c) : c_(c) {}
  int32_t LineHeight() const override { return c_.GetLineHeight(); }
  int32_t CharWidth() const override { return c_.GetCharWidth(); }
  bool FixedPitch() const override { return c_.FixedPitch(); }
  using TTextMeasurer::TextWidth;
  int32_t TextWidth(uint8_t format, std::string_view text, int32_t cells) const override {
    if (c_.FixedPitch() || !c_.Window()) return cells * c_.GetCharWidth();
    TFontAttributes font = c_.GetFont();
    if (c_.Settings().Has(smoSyntaxHighlight))
      font.Style = c_.Settings().GetFormatEntry(c_.Settings().GetMapEntry(format)).Style;
    return c_.Window()->FontMetrics().TextWidth(font, text);
  }

 private:
  const TCustomVizodiVidu& c_;
};

}  // namespace

void TCustomVizodiVidu::FontChanged() {
  if (Window() && !FView.HasFontMeasurer()) FView.SetFontMeasurer(std::make_unique<TWindowMeasurer>(*this));
  FView.FontChanged(Window(), GetFont(), LeftRefPoint());
  FModel.Store()->TopLine = nullptr;
}

void TCustomVizodiVidu::SetLHExtra(int32_t value) {
  if (FView.SetLHExtra(value, LeftRefPoint())) Invalidate();
}

void TCustomVizodiVidu::ScreenInvalid() {
  FixRefPoint();
  TLine* line = FModel.Store()->TopLine;
  for (int32_t i = 0; line && i < FView.VisibleRows() + 3; ++i, line = line->Next()) line->Flags |= lfRepaint;
}

