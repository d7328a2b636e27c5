/*
 * Writes the field table's Perl names and comments through a writer the caller supplies, then
 * starts qmfields detached. The two line helpers turn one entry into its "[perlName] ;comment"
 * text and back.
 */
#include "cgi/form/field_palette.h"

std::vector<std::pair<std::string, std::string>> FieldPaletteRecords(const TFormFieldTable& table) {
  std::vector<std::pair<std::string, std::string>> out;
  for (int i = 0; i < table.Count(); ++i) out.emplace_back(table.At(i).perlName, table.At(i).comment);
  return out;
}

std::string FieldPaletteLine(std::string_view perlName, std::string_view comment) {
  std::string s = "[";
  s.append(perlName);
  s += "] ;";
  s.append(comment);
  return s;
}

std::string PerlNameOfPaletteLine(std::string_view line) {
  size_t end = line.find("] ;");
  // "[$age] ;years" gives "$age"; a line without the leading "[" or without "] ;" comes back
  // whole.
  if (line.empty() || line.front() != '[' || end == std::string_view::npos) return std::string(line);
  return std::string(line.substr(1, end - 1));
}

std::string RunFieldPalette(
    const TFormFieldTable& table,
    const std::function<bool(const std::vector<std::pair<std::string, std::string>>&)>& writeFields,
    TLauncher& launcher, const std::string& qmfieldsPath) {
  // The section is written before the path is checked, so a missing qmfields still leaves it
  // updated.
  if (!writeFields(FieldPaletteRecords(table))) return "Cannot write the fields to the settings file.";
  if (qmfieldsPath.empty()) return "The field palette program qmfields was not found.";
  if (!launcher.StartDetached(qmfieldsPath, {})) return "Cannot start " + qmfieldsPath + ".";
  return {};
}
