#pragma once
// The option bits the document core tests, under the names it has always used; the
// settings object itself is the language's TSM_Settings.
#include <cstdint>

#include "editor/editor_settings.h"

namespace core_options {
constexpr uint32_t smoWordWrap = ::smoWordWrap;
constexpr uint32_t smoShowGutter = ::smoShowGutter;
constexpr uint32_t smoColumnTrack = ::smoColumnTrack;
constexpr uint32_t smoUseTAB = ::smoUseTAB;
constexpr uint32_t smoSmartFill = ::smoSmartFill;
constexpr uint32_t smoCaretAfterEOL = ::smoCaretAfterEOL;
constexpr uint32_t kDefaultOptions = ::kDefaultOptions;
}  // namespace core_options

using TCoreSettings = TSM_Settings;
