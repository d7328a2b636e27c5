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
  // Width in pixels of CELLS drawn in display format FORMAT.
  virtual int32_t TextWidth(uint8_t format, std::string_view cells) const = 0;
};

class TFixedPitchMeasurer : public TTextMeasurer {
 public:
  TFixedPitchMeasurer(int32_t cellWidth = 8, int32_t lineHeight = 16) : cell_(cellWidth), height_(lineHeight) {}
  int32_t LineHeight() const override { return height_; }
  int32_t CharWidth() const override { return cell_; }
  bool FixedPitch() const override { return true; }
  int32_t TextWidth(uint8_t, std::string_view cells) const override {
    return static_cast<int32_t>(cells.size()) * cell_;
  }

 private:
  int32_t cell_;
  int32_t height_;
};
