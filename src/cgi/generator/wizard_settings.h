#pragma once
// The CGI wizard's page values that the project of the main script keeps (section `Wizard`):
// the form and the pages it uses, the parse method, the log and the kind of answer.
#include <span>
#include <string>
#include <string_view>

#include "platform/profile_keys.h"

inline constexpr std::string_view kWizardSection = "Wizard";

struct TWizardSettings {
  std::string form, errout, dout, rout;
  int parse = 0;     // item index of the parse choice
  int out = 0;       // 1: redirect, 0: dynamic output
  int dolog = 0;
  int logrepnl = 1;
  std::string logfile = "log.txt";
  std::string logrec;
  std::string nlchar = " ";  // an empty value reads as " "
  int logdelim = 0;
  bool operator==(const TWizardSettings&) const = default;
};

// The keys of section `Wizard`, in the order they are written; the defaults are those of a
// new TWizardSettings.
std::span<const TProfileKey<TWizardSettings>> WizardSettingsKeys();
// The key of the form's path, which chaining empties in the project of the script it chains to.
const TProfileKey<TWizardSettings>& WizardFormKey();
