/*
 * Reports the caps the form went past: when the table itself was full it names both limits;
 * otherwise it counts the records the panel would simulate.
 */
#include "cgi/simulation/too_many_fields.h"

#include "cgi/simulation/simulation_panel_model.h"

std::string TooManyFieldsMessage(const TFormParseResult& result, const TFormFieldTable& table) {
  const std::string panelCap = std::to_string(kMaxPanelEntries);
  if (result.tableFull)
    return "Your form contains too many fields. Quillmate will read only the first " +
           std::to_string(TFormFieldTable::kMaxFields) + " and simulate only the first " + panelCap + ".";
  int simulated = 0;
  for (int i = 0; i < table.Count(); ++i)
    if (table.At(i).valid && table.At(i).type != ftGone) ++simulated;
  if (simulated > kMaxPanelEntries) return kTooManyFieldsText;
  return {};
}
