/*
 * Browser launcher helpers: they recognise chromium-family names, read a desktop entry's Exec
 * program and pick the MIME type whose handler opens a target.
 */
#include "ide/help/browser_sandbox.h"

#include <cctype>

#include "platform/open_in_browser.h"

namespace {
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}
}  // namespace

bool RefusesRootWithSandbox(std::string_view program) {
  const size_t slash = program.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? program : program.substr(slash + 1);
  // Only the last path component is compared; any name starting "google-chrome" counts.
  return name == "chromium" || name == "chromium-browser" || name == "chrome" || name.substr(0, 13) == "google-chrome";
}

std::string DesktopEntryProgram(std::string_view entry) {
  bool inEntry = false;
  while (!entry.empty()) {
    const size_t end = entry.find('\n');
    const std::string_view line = Trimmed(entry.substr(0, end));
    entry.remove_prefix(end == std::string_view::npos ? entry.size() : end + 1);
    // A group header decides whether the keys after it belong to [Desktop Entry].
    if (line.starts_with('[')) {
      inEntry = line == "[Desktop Entry]";
      continue;
    }
    if (!inEntry || !line.starts_with("Exec")) continue;
    // Blanks may surround "="; a key like "ExecX" is skipped because no "=" follows "Exec".
    std::string_view value = Trimmed(line.substr(4));
    if (!value.starts_with('=')) continue;
    value = Trimmed(value.substr(1));
    if (value.starts_with('"')) {
      value.remove_prefix(1);
      // A quoted program runs to the next quote, so blanks inside it stay.
      return std::string(value.substr(0, value.find('"')));
    }
    return std::string(value.substr(0, value.find_first_of(" \t")));
  }
  return {};
}

std::string HandlerType(std::string_view target) {
  std::string lower;
  for (char c : target) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool web = IsWebAddress(target);
  // The scheme is the lower-cased text before the first colon; "file" addresses fall through to
  // the name check.
  const std::string scheme = web ? lower.substr(0, lower.find(':')) : std::string();
  if (web && scheme != "file") return "x-scheme-handler/" + scheme;
  std::string_view name = lower;
  if (web) name = name.substr(0, name.find_first_of("?#"));
  // When there is no "/", rfind's npos plus one wraps to 0, so the whole name is kept.
  name = name.substr(name.rfind('/') + 1);
  return name.ends_with(".htm") || name.ends_with(".html") ? kHtmlType : "";
}
