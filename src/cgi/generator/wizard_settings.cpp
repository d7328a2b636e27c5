#include "cgi/generator/wizard_settings.h"

namespace {
const TProfileKey<TWizardSettings> kKeys[] = {
    TextKey("form", &TWizardSettings::form, 299),
    TextKey("errout", &TWizardSettings::errout, 299),
    TextKey("dout", &TWizardSettings::dout, 299),
    TextKey("rout", &TWizardSettings::rout, 299),
    IntKey("parse", &TWizardSettings::parse),
    BoolKey("out", &TWizardSettings::out),
    FlagKey("dolog", &TWizardSettings::dolog),
    FlagKey("logrepnl", &TWizardSettings::logrepnl, 1),
    TextKey("logfile", &TWizardSettings::logfile, 299, "log.txt"),
    TextKey("logrec", &TWizardSettings::logrec, 499),
    TextKeepKey("nlchar", &TWizardSettings::nlchar, 10, " "),
    FlagKey("logdelim", &TWizardSettings::logdelim),
};
}  // namespace

std::span<const TProfileKey<TWizardSettings>> WizardSettingsKeys() { return kKeys; }

const TProfileKey<TWizardSettings>& WizardFormKey() { return kKeys[0]; }
