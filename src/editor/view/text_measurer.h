#pragma once
// How the core learns what text looks like on screen: line height and the widths of
// runs of display cells in a display format's font. The widget supplies the real one;
// TFixedPitchMeasurer serves fixed-pitch fonts and tests.
#include <cstdint>
#include <string_view>

class TTextMeasurer {
 public:
  virtual ~TTextMeasurer() = default;
  virtual int32_t LineHeight() const = 0;
  // Average character width in pixels.
  virtual int32_t CharWidth() const = 0;
  virtual bool FixedPitch() const = 0;
  // Width in pixels of CELLS display cells showing TEXT (their bytes) in display format FORMAT.
  virtual int32_t TextWidth(uint8_t format, std::string_view text, int32_t cells) const = 0;
  // The same for text whose every byte takes one cell (blanks, digits).
  int32_t TextWidth(uint8_t format, std::string_view text) const {
    return TextWidth(format, text, static_cast<int32_t>(text.size()));
  }
};

class TFixedPitchMeasurer : public TTextMeasurer {
 public:
  TFixedPitchMeasurer(int32_t cellWidth = 8, int32_t lineHeight = 16) : cell_(cellWidth), height_(lineHeight) {}
  int32_t LineHeight() const override { return height_; }
  int32_t CharWidth() const override { return cell_; }
  bool FixedPitch() const override { return true; }
  using TTextMeasurer::TextWidth;
  int32_t TextWidth(uint8_t, std::string_view, int32_t cells) const override { return cells * cell_; }

 private:
  int32_t cell_;
  int32_t height_;
};
