#pragma once
// A script's POD as the POD viewer shows it: styled runs of text and a table of contents.
// Runs end their lines with "\n", and positions count characters of the joined runs, each
// "\n" one, as the viewer's text document counts them.
#include <cstdint>
#include <string>
#include <vector>

struct TPodRun {
  std::string Text;
  int Size = 8;  // points
  bool Bold = false;
  bool operator==(const TPodRun&) const = default;
};

struct TPodEntry {
  std::string Title;      // "=head2" titles start with four blanks
  int32_t Position = 0;  // where the heading's text starts
  bool operator==(const TPodEntry&) const = default;
};

struct TPodDocument {
  std::vector<TPodRun> Runs;
  std::vector<TPodEntry> Contents;  // every heading, however many
  bool HasPod = false;              // false: Runs holds the no-documentation text
  // The runs' characters joined.
  std::string PlainText() const;
};

inline constexpr const char* kNoPodText = "This module does not contain any pod documentation.";

// Renders the POD blocks among LINES (without line ends): a line beginning with "=head"
// opens a block, a line holding "=cut" anywhere closes it.
TPodDocument PodFromLines(const std::vector<std::string>& lines);
// Removes the formatting codes B<, I<, S<, C<, L<, F< (looked for in this order) and the
// first ">" after each.
std::string StripPodCodes(std::string line);
