/*
 * Reads each window setting from the shared settings file by its key. Every field of the result is
 * assigned from a read, so a missing key yields whatever the file's reader returns, not the
 * struct's own initial value.
 */
#include "editwin/edit_window_settings.h"

#include "ide/state/settings_file.h"

TEditWindowSettings ReadEditWindowSettings(const TSettingsFile& file) {
  TEditWindowSettings s;
  s.mainDir = file.ReadText(TSetting::mainDir);
  s.movbracks = file.ReadInt(TSetting::movbracks);
  s.dofpromt = file.ReadInt(TSetting::dofpromt);
  s.tabblki = file.ReadInt(TSetting::tabblki);
  s.qmpfiles = file.ReadInt(TSetting::qmpfiles);
  s.autolastscr = file.ReadInt(TSetting::autolastscr);
  s.marginstyle = file.ReadInt(TSetting::marginstyle);
  return s;
}
