#pragma once
// TColor on screen: plain values are 0x00BBGGRR, system colours (high bit set) take the
// colour of the matching role of the desktop's palette, so the program follows the
// user's theme (a dark theme gives a dark window colour).
#include <QColor>
#include <QPalette>

#include "platform/color.h"

// The system colours of PALETTE, by COLOR_xxx index.
TSysColorTable SysColorsFromPalette(const QPalette& palette);
// The colour C stands for; system colours through PALETTE (the application's by default).
// clNone is transparent.
QColor ColorToQColor(TColor c);
QColor ColorToQColor(TColor c, const QPalette& palette);
// The stored value of an RGB colour (alpha dropped).
TColor QColorToColor(const QColor& color);
