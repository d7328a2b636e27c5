#include "cgi/browser/chain_input.h"

#include "cgi/browser/cgi_output.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/stream.h"

TChainResult WriteChainInput(const std::string& target, std::string_view outputText) {
  TChainResult r;
  r.chainInputPath = ExtractFilePath(target) + "chaininput.htm";
  try {
    const std::string_view text = ReadCgiOutput(outputText).body;
    // What is written for the script has no more access than the script.
    ReplaceFileFrom(r.chainInputPath, [&](TStream& s) { s.WriteBuffer(text); }, AccessOf(target));
  } catch (const std::exception&) {
    r.error = "Cannot write " + r.chainInputPath + ".";
  }
  return r;
}

std::vector<TPanelEntry> ChainedPanelEntries(const TFormFieldTable& chained, bool formSimulation, bool testInBrowser) {
  std::vector<TPanelEntry> entries = PanelEntriesFor(chained, {}, formSimulation, testInBrowser);
  // The parser has decoded the character references of the values.
  for (TPanelEntry& e : entries) {
    // A browser drops the line breaks of a one-line text field's value (not of a hidden one).
    if (e.value.type == ftText) std::erase_if(e.value.text, [](char c) { return c == '\r' || c == '\n'; });
  }
  return entries;
}
