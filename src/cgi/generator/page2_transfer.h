#pragma once
// The wizard's rule page: what its controls hold, and the transfer between them and a field's
// record. Showing a record changes only what its rule uses (the edits of other kinds keep
// their text); storing takes only what the checked kind uses.
#include <string>

#include "cgi/form/validate_rec.h"

struct TRulePage {
  int kind = vkAnything;        // the checked radio button
  std::string editMin = "0";
  std::string editMax;
  std::string editPW;
  bool checkLength = false;
  std::string editLength = "5";     // minimum length
  std::string editMaxLength = "5";  // maximum length
  bool blankOk = false;
  std::string errorMessage;
};

// The record fields' sizes; the edits hold no more.
inline constexpr size_t kMaxBoundChars = 19;
inline constexpr size_t kMaxErrorMessageChars = 299;

// Shows REC's rule on PAGE. With a length rule the check box is checked and an absent bound
// shows empty beside the one that is set; without one both show "5".
void ShowFieldRule(const validate_rec& rec, TRulePage& page);
// Stores PAGE into REC. A length edit that is empty or not above 0 stores no bound, so a rule
// with one bound survives being shown and stored.
void StorePageValues(const TRulePage& page, validate_rec& rec);
// The field list's entry for REC: its Perl name, with " (v)" when it has a rule.
std::string RuleListEntry(const validate_rec& rec);
