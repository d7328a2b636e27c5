#pragma once
// A mail page's pane (MailPane, SecondMailPane) as a run fills it: the script's mail blocks
// appended at its end, never more than a ceiling of characters, as the output panes are
// bounded. A mail is read from its head: past the ceiling the pane keeps what it has and as
// much of the new text as fits, in whole lines, and what comes later is dropped; the pane's
// first line then says so. (A rich edit costs far more per character than the output editor,
// hence its lower ceiling.)
#include <cstddef>
#include <string>
#include <string_view>

class QTextEdit;

inline constexpr size_t kMailCeiling = 4u << 20;

// The first line of a pane that dropped mail text.
std::string DroppedMailNotice(size_t ceiling);

// Appends TEXT to PANE, which keeps at most CEILING characters.
void AppendMailText(QTextEdit& pane, std::string_view text, size_t ceiling = kMailCeiling);
