#pragma once
// A mail page's pane (RichEditOut2, RichEditOut3) as a run fills it: the script's mail blocks
// appended at its end, never more than a ceiling of characters, as the output panes are
// bounded. Past the ceiling the oldest lines go, down to three quarters of it, and the pane's
// first line says so. (A rich edit costs far more per character than the output editor,
// hence its lower ceiling.)
#include <cstddef>
#include <string_view>

class QTextEdit;

inline constexpr size_t kMailCeiling = 4u << 20;

// Appends TEXT to PANE, which keeps at most CEILING characters.
void AppendMailText(QTextEdit& pane, std::string_view text, size_t ceiling = kMailCeiling);
