#include "platform/color.h"

#include <cstddef>

const TSysColorTable& DefaultSysColors() {
  static const TSysColorTable table = {
      RGB(212, 208, 200),  // scroll bar
      RGB(58, 110, 165),   // desktop
      RGB(10, 36, 106),    // active caption
      RGB(128, 128, 128),  // inactive caption
      RGB(212, 208, 200),  // menu
      RGB(255, 255, 255),  // window
      RGB(0, 0, 0),        // window frame
      RGB(0, 0, 0),        // menu text
      RGB(0, 0, 0),        // window text
      RGB(255, 255, 255),  // caption text
      RGB(212, 208, 200),  // active border
      RGB(212, 208, 200),  // inactive border
      RGB(128, 128, 128),  // application work space
      RGB(10, 36, 106),    // highlight
      RGB(255, 255, 255),  // highlight text
      RGB(212, 208, 200),  // button face
      RGB(128, 128, 128),  // button shadow
      RGB(128, 128, 128),  // grey text
      RGB(0, 0, 0),        // button text
      RGB(212, 208, 200),  // inactive caption text
      RGB(255, 255, 255),  // button highlight
      RGB(64, 64, 64),     // 3D dark shadow
      RGB(212, 208, 200),  // 3D light
      RGB(0, 0, 0),        // tool tip text
      RGB(255, 255, 225),  // tool tip background
      RGB(181, 181, 181),  // (unused index 25)
      RGB(0, 0, 128),      // hot-tracked item
      RGB(166, 202, 240),  // active caption gradient
      RGB(192, 192, 192),  // inactive caption gradient
      RGB(49, 106, 197),   // menu highlight
      RGB(212, 208, 200),  // menu bar
  };
  return table;
}

TColor ColorToRGB(TColor c, const TSysColorTable& table) {
  if (!IsSysColor(c)) return c;
  size_t index = static_cast<size_t>(c & 0xFF);
  return index < table.size() ? table[index] : clBlack;
}
