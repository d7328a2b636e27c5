/*
 * Builds what the simulation panel shows for each field of the form field table and, later, the
 * run's query input from what the panel holds. PanelEntriesFor walks the table once. For each
 * record it takes the label from PanelLabel and picks a control by field type. The starting value
 * comes from the saved INPUTS value or the record's default, with list items split by OptionValues
 * and memo line breaks turned into LF by MemoText. SimQueryInputFrom then copies the entries'
 * current values, in panel order, into the input that BuildSimulatedQuery reads.
 */
#include "cgi/simulation/simulation_panel_model.h"

namespace {
// Splits the record's options at each kOptionEnd and keeps only the non-empty pieces, in order:
// "a", "" and "b", each followed by kOptionEnd, give a and b. A last piece with no kOptionEnd
// after it is kept too.
std::vector<std::string> OptionValues(const validate_rec& rec) {
  std::vector<std::string> out;
  if (!rec.options) return out;
  std::string_view rest = *rec.options;
  while (!rest.empty()) {
    size_t end = rest.find(kOptionEnd);
    std::string_view v = rest.substr(0, end);
    if (!v.empty()) out.emplace_back(v);
    // With no further kOptionEnd, the piece just taken was the rest of the text, so the loop ends.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + kOptionEnd.size());
  }
  return out;
}

// A memo's text with LF line breaks from TEXT whose line breaks are LINEBREAK: "%0D%0A" in its
// saved text, CR LF in a text area's default (its content).
std::string MemoText(const std::string& text, std::string_view lineBreak) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, lineBreak.size(), lineBreak) == 0) {
      out += '\n';
      // The loop's ++i steps over the last byte of the break: "a%0D%0Ab" becomes "a", LF, "b".
      i += lineBreak.size() - 1;
    } else {
      out += text[i];
    }
  }
  return out;
}
}  // namespace

std::string PanelLabel(const validate_rec& rec) {
  std::string label = rec.fieldName;
  // Hidden fields return here, so they never get a button suffix as well.
  if (rec.type == ftHidden) return label + " (HIDDEN)";
  if (rec.type == ftText || rec.type == ftRadio || rec.type == ftSelect) {
    switch (rec.buttonKind) {
      case bkSubmit: label += " (SUBMIT BUTTON)"; break;
      case bkImage: label += " (IMAGE)"; break;
      case bkReset: label += " (RESET BUTTON)"; break;
      case bkButton: label += " (PUSH BUTTON)"; break;
      default: break;
    }
  }
  return label;
}

std::vector<TPanelEntry> PanelEntriesFor(const TFormFieldTable& table, const TSavedInput& saved,
                                         bool formSimulation, bool testInBrowser) {
  std::vector<TPanelEntry> entries;
  if (!formSimulation || testInBrowser) return entries;
  // The cap counts entries made, not records read: skipped records do not use up any of the
  // kMaxPanelEntries places.
  for (int i = 0; i < table.Count() && static_cast<int>(entries.size()) < kMaxPanelEntries; ++i) {
    const validate_rec& rec = table.At(i);
    if (!rec.valid || rec.type == ftGone) continue;
    std::optional<std::string> savedValue = saved ? saved(rec.fieldName) : std::nullopt;
    // An empty saved value counts as none for edits, memos and lists, so they fall back to the
    // record's default.
    bool hasSaved = savedValue && !savedValue->empty();
    TPanelEntry e;
    e.label = PanelLabel(rec);
    e.value.fieldName = rec.fieldName;
    e.value.type = rec.type;
    switch (rec.type) {
      case ftTextArea:
        e.control = TPanelControl::Memo;
        e.value.text = hasSaved ? MemoText(*savedValue, "%0D%0A") : MemoText(rec.defaultValue, "\r\n");
        break;
      case ftCheckBox: {
        e.control = TPanelControl::CheckBox;
        std::string caption = rec.FirstOption();
        e.value.text = caption.empty() ? "on" : caption;
        // A check box goes by whether a value is saved at all: a saved empty value leaves it
        // unchecked even when the default is non-empty.
        e.value.checked = savedValue ? !savedValue->empty() : !rec.defaultValue.empty();
        break;
      }
      case ftRadio:
      case ftSelect: {
        e.control = TPanelControl::DropDown;
        e.items = OptionValues(rec);
        std::string want = rec.defaultValue;
        // The saved value wins only when it is one of the items; otherwise the default is tried,
        // and when that is no item either, text stays empty and nothing is selected.
        if (hasSaved)
          for (const auto& item : e.items)
            if (item == *savedValue) want = *savedValue;
        for (const auto& item : e.items)
          if (item == want) e.value.text = item;
        break;
      }
      case ftMultiple:
        e.control = TPanelControl::MultiList;
        e.items = OptionValues(rec);
        break;
      default:  // ftText, ftHidden
        e.control = TPanelControl::Edit;
        e.value.text = hasSaved ? *savedValue : rec.defaultValue;
        break;
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

TSimQueryInput SimQueryInputFrom(const std::vector<TPanelEntry>& entries, const std::string& pathInfo,
                                 bool testInBrowser, const std::string& browserQuery) {
  TSimQueryInput in;
  in.pathInfo = pathInfo;
  in.testInBrowser = testInBrowser;
  in.browserQuery = browserQuery;
  // In the browser test the browser's query is used, so the panel's entries are not copied.
  if (testInBrowser) return in;
  for (const auto& e : entries) in.entries.push_back(e.value);
  return in;
}
