#pragma once
// The part of the editor settings that the document core reads: option bits, tab stops,
// margins and the wrap column. The full per-language settings object takes its place in
// the control (TCustomVizodiVidu::FSettings) when it arrives; until then every control
// uses its own TCoreSettings.
#include <array>
#include <cstdint>

// Option bits of TCoreSettings::Options (the same bits as the settings' Options).
namespace core_options {
constexpr uint32_t smoWordWrap = 0x400;
constexpr uint32_t smoShowGutter = 0x10000;
constexpr uint32_t smoColumnTrack = 0x400000;
constexpr uint32_t smoUseTAB = 0x800000;
constexpr uint32_t smoSmartFill = 0x1000000;
constexpr uint32_t smoCaretAfterEOL = 0x8000000;
constexpr uint32_t kDefaultOptions = 0x3FFDBF0;
}  // namespace core_options

struct TCoreSettings {
  uint32_t Options = core_options::kDefaultOptions;
  int32_t TabDefault = 4;
  std::array<int32_t, 32> TabStops = [] {
    std::array<int32_t, 32> a{};
    a.fill(-1);
    return a;
  }();
  int32_t MarginWidth = 2;
  int32_t RightMargin = 80;
  int32_t WordWrapColumn = 0;
  int32_t GutterWidth = 34;
  int32_t IndentStep = 1;

  bool Has(uint32_t option) const { return (Options & option) != 0; }
};
