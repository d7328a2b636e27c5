#pragma once
// What a drop onto the editor control carries and how it may be handled.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// TSourceTypes bits: the data a drop or paste offers (bits 0-8), a paste (9), and the handling
// options an OnDataDrop handler may set (10-14).
enum : uint16_t {
  stFileNames = 1 << 0,
  stUnicode = 1 << 1,
  stText = 1 << 2,
  stRichText = 1 << 3,
  stBitMap = 1 << 4,
  stDIB = 1 << 5,
  stEnhMetaFile = 1 << 6,
  stMetaFile = 1 << 7,
  stHTML = 1 << 8,
  stPaste = 1 << 9,
  stAsText = 1 << 10,
  stFileDropEvent = 1 << 11,
  stIgnore = 1 << 12,
  stExtractHTML = 1 << 13,
  stFullHTML = 1 << 14,
};
constexpr uint16_t kSourceDataBits = 0x01FF;
constexpr uint16_t kSourceOptionBits = 0x7C00;

// Drop effects.
enum : int32_t { DROPEFFECT_NONE = 0, DROPEFFECT_COPY = 1, DROPEFFECT_MOVE = 2 };
// The answer of a drop of a control's own selection onto itself.
constexpr int32_t DRAGDROP_S_CANCEL = 0x00040101;

// The data of a drop, as read from the drag's data: text in the program's encoding, file names as the
// system spells them.
struct TDropData {
  std::optional<std::string> Html;
  std::optional<std::string> Text;
  std::optional<std::string> UnicodeText;  // already converted to the program's encoding
  std::optional<std::vector<std::string>> FileNames;
};

// Prepares pasted or dropped HTML: only when stHTML is in TYPES and stAsText is not. With
// stFullHTML everything before the first "<" goes; with stExtractHTML the same, and then only
// the text between "<!--StartFragment-->" and the first "<!--EndFragment-->" stays when the
// latter begins at least one character after the former ends.
void ProcessTextFormat(std::string& text, uint16_t types);
