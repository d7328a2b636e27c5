/*
 * Holds records in insertion order, with hash indexes by Perl name and by HTML name. Perl names
 * are made unique on insert. A parse round lets Merge tell a name's first occurrence in this parse
 * from a repeat. A generation counter tells windows that a remembered record may be stale.
 */
#include "cgi/form/form_field_table.h"

#include <algorithm>
#include <array>

namespace {
// The variables the generated script itself uses; a field must not overwrite them.
constexpr std::array<std::string_view, 11> kScriptVariables = {
    "$_",      "$query",  "$mail_prog", "$message",   "$found_err",    "$errmsg",
    "$recip",  "$nl_sub", "$datetime",  "$mail_from", "$mail_subject",
};

// Builds a temporary std::string because the maps are keyed by std::string; an absent key gives
// -1.
int Lookup(const std::unordered_map<std::string, int>& map, std::string_view key) {
  auto it = map.find(std::string(key));
  return it == map.end() ? -1 : it->second;
}
}  // namespace

bool IsScriptVariable(std::string_view perlName) {
  return std::find(kScriptVariables.begin(), kScriptVariables.end(), perlName) != kScriptVariables.end();
}

int TFormFieldTable::FindFormField(std::string_view perlName) const { return Lookup(byPerlName_, perlName); }

int TFormFieldTable::FindFieldName(std::string_view fieldName) const { return Lookup(byFieldName_, fieldName); }

std::string TFormFieldTable::UniquePerlName(const std::string& perlName) {
  auto taken = [&](const std::string& n) { return IsScriptVariable(n) || byPerlName_.count(n) != 0; };
  if (!taken(perlName)) return perlName;
  // The counter is kept per base name and starts at 2, so a second $name becomes $name_2. Numbers
  // already handed out are not tried again.
  int& next = nextSuffix_.try_emplace(perlName, 2).first->second;
  std::string candidate;
  do candidate = perlName + "_" + std::to_string(next++);
  while (taken(candidate));
  return candidate;
}

int TFormFieldTable::Insert(std::unique_ptr<validate_rec> record, unsigned round) {
  int index = Count();
  record->perlName = UniquePerlName(record->perlName);
  byPerlName_.emplace(record->perlName, index);
  byFieldName_.emplace(record->fieldName, index);  // keeps the first record of a name
  records_.push_back(std::move(record));
  metInRound_.push_back(round);
  return index;
}

int TFormFieldTable::Append(std::unique_ptr<validate_rec> record) {
  // Refused here with -1, without setting tableFull. Round 0 never equals round_, which starts at
  // 1 and only grows, so the next parse treats the record's first occurrence as new.
  if (Count() >= kMaxFields) return -1;
  return Insert(std::move(record), 0);
}

void TFormFieldTable::Clear() {
  records_.clear();
  metInRound_.clear();
  byFieldName_.clear();
  byPerlName_.clear();
  nextSuffix_.clear();
  lastFieldIndex = -1;
  ++generation_;
}

void TFormFieldTable::BeginParse() {
  tableFull = false;
  ++round_;
  ++generation_;
  for (auto& r : records_) r->type = ftGone;
}

void TFormFieldTable::Merge(int index, int type, std::string_view value, int selected, int buttonKind) {
  validate_rec& r = At(index);
  unsigned& met = metInRound_[static_cast<size_t>(index)];
  if (met != round_) {
    // First occurrence in this parse: the record's values and grouping come from this form
    // alone; the user's rule and comment stay.
    met = round_;
    r.options = std::string();
    r.defaultValue.clear();
  } else if (r.valid) {
    // This applies only to a repeat within one parse. A second submit, image, reset or button
    // input under the same name makes a radio group, and a second checkbox makes a multiple
    // choice.
    if (buttonKind != bkNone && type == ftText) type = ftRadio;  // buttons sharing a name
    if (type == ftCheckBox) type = ftMultiple;                   // check boxes sharing a name
  }
  r.valid = 1;
  r.type = type;
  r.buttonKind = buttonKind;
  if (!r.options) r.options = std::string();
  // Each value is followed by kOptionEnd. A value that would push the text past kMaxOptionsText is
  // dropped, yet the record's type and default still update.
  if (r.options->size() + value.size() + kOptionEnd.size() <= kMaxOptionsText) {
    r.options->append(value);
    r.options->append(kOptionEnd);
  }
  if (selected) r.defaultValue.assign(value);
}

int TFormFieldTable::AddFormField(std::string& name, int type, std::string_view value, int selected,
                                  int buttonKind) {
  // NAME begins with "$", so "$email" is looked up as the field name "email".
  std::string_view fieldName = name.empty() ? std::string_view() : std::string_view(name).substr(1);
  int index = FindFieldName(fieldName);
  if (index >= 0) {
    Merge(index, type, value, selected, buttonKind);
    lastFieldIndex = index;
    name = At(index).perlName;
    return 0;
  }
  if (Count() >= kMaxFields) {
    tableFull = true;
    return 1;
  }
  auto record = std::make_unique<validate_rec>(name, type, value, selected, buttonKind);
  record->maxLength = 0;
  index = Insert(std::move(record), round_);
  lastFieldIndex = index;
  name = At(index).perlName;
  return 1;
}
