/*
 * Lists the profile keys of the Wizard section, tying each key name to a TWizardSettings member
 * together with its buffer size and its default.
 */
#include "cgi/generator/wizard_settings.h"

namespace {
// Read buffers hold one more byte than the longest text the wizard's boxes keep.
const TProfileKey<TWizardSettings> kKeys[] = {
    TextKey("form", &TWizardSettings::form, 300),
    TextKey("errout", &TWizardSettings::errout, 300),
    TextKey("dout", &TWizardSettings::dout, 300),
    TextKey("rout", &TWizardSettings::rout, 300),
    IntKey("parse", &TWizardSettings::parse),
    BoolKey("out", &TWizardSettings::out),
    FlagKey("dolog", &TWizardSettings::dolog),
    FlagKey("logrepnl", &TWizardSettings::logrepnl, 1),
    TextKey("logfile", &TWizardSettings::logfile, 300, "log.txt"),
    TextKey("logrec", &TWizardSettings::logrec, 500),
    TextKeepKey("nlchar", &TWizardSettings::nlchar, 10, " "),
    FlagKey("logdelim", &TWizardSettings::logdelim),
};
}  // namespace

std::span<const TProfileKey<TWizardSettings>> WizardSettingsKeys() { return kKeys; }

// Returns element zero, so the form's key must stay first in kKeys.
const TProfileKey<TWizardSettings>& WizardFormKey() { return kKeys[0]; }
