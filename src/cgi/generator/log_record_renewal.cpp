/*
 * Carries the log record format across a change of form in two calls: LogRecordBeforeNewForm reads
 * the record against the old form's table before that table is replaced, and LogRecordForNewForm
 * applies the result to the new table. A record built from all the listed fields is rebuilt; any
 * other record keeps its text, and the names the new form lacks are reported.
 */
#include "cgi/generator/log_record_renewal.h"

#include <algorithm>

#include "cgi/form/form_field_table.h"
#include "cgi/generator/field_references.h"
#include "cgi/generator/log_record_format.h"

namespace {
// The fields the wizard lists for the record, in list order (the form's, hidden ones too).
std::vector<std::string> ListedFields(const TFormFieldTable& table) {
  std::vector<std::string> names;
  for (int i = 0; i < table.Count(); ++i)
    if (table.At(i).type != ftGone) names.push_back(table.At(i).perlName);
  return names;
}

std::vector<std::string> Split(std::string_view text, std::string_view delimiter) {
  std::vector<std::string> items;
  size_t start = 0;
  for (size_t at = text.find(delimiter); at != std::string_view::npos; at = text.find(delimiter, start)) {
    items.emplace_back(text.substr(start, at - start));
    start = at + delimiter.size();
  }
  // The text after the last delimiter is always an item: an empty text gives one empty item, and
  // "a,,b" gives a, an empty item and b.
  items.emplace_back(text.substr(start));
  return items;
}

// Whether FORMAT is FIELDS joined by DELIMITER, with "$datetime" perhaps first or last.
bool IsBuiltFrom(std::string_view format, const std::vector<std::string>& fields, std::string_view delimiter,
                 TLogRecordBefore& before) {
  std::vector<std::string> items = Split(format, delimiter);
  // An end item counts as the date only when the items outnumber the fields: with fields $a and
  // $b, "$datetime,$a,$b" drops its first item and matches.
  before.dateFirst = items.size() > fields.size() && items.front() == kRecordDateTime;
  if (before.dateFirst) items.erase(items.begin());
  before.dateLast = items.size() > fields.size() && items.back() == kRecordDateTime;
  if (before.dateLast) items.pop_back();
  return items == fields;
}
}  // namespace

TLogRecordBefore LogRecordBeforeNewForm(std::string_view format, const TFormFieldTable& oldForm) {
  TLogRecordBefore before;
  before.format = format;
  for (const TRecordVariable& v : RecordVariables(format)) {
    const std::string name(format.substr(v.offset, v.length));
    // Each name is kept once, and only if the old form resolves it, so the later check concerns
    // fields and not other script variables.
    if (name == kRecordDateTime || FieldNamedBy(oldForm, name) < 0) continue;
    if (std::find(before.fieldNames.begin(), before.fieldNames.end(), name) == before.fieldNames.end())
      before.fieldNames.push_back(name);
  }
  const std::vector<std::string> fields = ListedFields(oldForm);
  if (fields.empty()) return before;
  // Tab is tried first, then comma; each trial rewrites dateFirst and dateLast, which matter only
  // once built is set.
  for (bool tab : {true, false}) {
    const std::string_view delimiter = RecordDelimiter(tab);
    if (IsBuiltFrom(format, fields, delimiter, before)) {
      before.built = true;
      before.delimiter = delimiter;
      break;
    }
  }
  return before;
}

TLogRecordRenewal LogRecordForNewForm(const TLogRecordBefore& before, const TFormFieldTable& newForm) {
  TLogRecordRenewal renewal;
  if (before.built) {
    std::vector<std::string> items = ListedFields(newForm);
    // The date returns where it stood: with dateFirst, fields $x and $y and a comma delimiter, the
    // record becomes "$datetime,$x,$y".
    if (before.dateFirst) items.insert(items.begin(), std::string(kRecordDateTime));
    if (before.dateLast) items.emplace_back(kRecordDateTime);
    for (const std::string& item : items) {
      if (!renewal.format.empty()) renewal.format += before.delimiter;
      renewal.format += item;
    }
    return renewal;
  }
  renewal.format = before.format;
  for (const std::string& name : before.fieldNames)
    if (FieldNamedBy(newForm, name) < 0) renewal.lacking.push_back(name);
  return renewal;
}

std::string LogRecordLacksText(const std::vector<std::string>& lacking) {
  if (lacking.empty()) return {};
  std::string names;
  for (const std::string& name : lacking) names += (names.empty() ? "" : ", ") + name;
  return "The log record names fields that this form does not have: " + names +
         "\nNothing will be logged in their place. Change the record format on the page \"3. Write Data to Text "
         "File\".";
}
