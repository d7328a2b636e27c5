#include "platform/ui/qt_color.h"

#include <QGuiApplication>

namespace {

struct Role {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

// The palette role that plays each system colour.
constexpr Role kRoles[kSysColorCount] = {
    {QPalette::Active, QPalette::Button},              // scroll bar
    {QPalette::Active, QPalette::Dark},                // desktop
    {QPalette::Active, QPalette::Highlight},           // active caption
    {QPalette::Inactive, QPalette::Mid},               // inactive caption
    {QPalette::Active, QPalette::Window},              // menu
    {QPalette::Active, QPalette::Base},                // window
    {QPalette::Active, QPalette::Shadow},              // window frame
    {QPalette::Active, QPalette::WindowText},          // menu text
    {QPalette::Active, QPalette::Text},                // window text
    {QPalette::Active, QPalette::HighlightedText},     // caption text
    {QPalette::Active, QPalette::Button},              // active border
    {QPalette::Inactive, QPalette::Button},            // inactive border
    {QPalette::Active, QPalette::Dark},                // application work space
    {QPalette::Active, QPalette::Highlight},           // highlight
    {QPalette::Active, QPalette::HighlightedText},     // highlight text
    {QPalette::Active, QPalette::Button},              // button face
    {QPalette::Active, QPalette::Dark},                // button shadow
    {QPalette::Disabled, QPalette::Text},              // grey text
    {QPalette::Active, QPalette::ButtonText},          // button text
    {QPalette::Disabled, QPalette::WindowText},        // inactive caption text
    {QPalette::Active, QPalette::Light},               // button highlight
    {QPalette::Active, QPalette::Shadow},              // 3D dark shadow
    {QPalette::Active, QPalette::Midlight},            // 3D light
    {QPalette::Active, QPalette::ToolTipText},         // tool tip text
    {QPalette::Active, QPalette::ToolTipBase},         // tool tip background
    {QPalette::Active, QPalette::Mid},                 // (unused index 25)
    {QPalette::Active, QPalette::Link},                // hot-tracked item
    {QPalette::Active, QPalette::Highlight},           // active caption gradient
    {QPalette::Inactive, QPalette::Highlight},         // inactive caption gradient
    {QPalette::Active, QPalette::Highlight},           // menu highlight
    {QPalette::Active, QPalette::Window},              // menu bar
};

}  // namespace

TColor QColorToColor(const QColor& color) {
  QColor rgb = color.toRgb();
  return RGB(static_cast<uint8_t>(rgb.red()), static_cast<uint8_t>(rgb.green()), static_cast<uint8_t>(rgb.blue()));
}

TSysColorTable SysColorsFromPalette(const QPalette& palette) {
  TSysColorTable table{};
  for (int i = 0; i < kSysColorCount; ++i) table[i] = QColorToColor(palette.color(kRoles[i].group, kRoles[i].role));
  return table;
}

QColor ColorToQColor(TColor c) { return ColorToQColor(c, QGuiApplication::palette()); }

QColor ColorToQColor(TColor c, const QPalette& palette) {
  if (c == clNone) return QColor(Qt::transparent);
  if (IsSysColor(c)) {
    size_t index = static_cast<size_t>(c & 0xFF);
    if (index >= static_cast<size_t>(kSysColorCount)) return QColor(Qt::black);
    return palette.color(kRoles[index].group, kRoles[index].role);
  }
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
