#pragma once
// What quilledit reads from the settings file that it shares with quillmate. It never writes
// there itself (the subroutine list keeps `subsort` and `submax`).
#include <string>

class TSettingsFile;

struct TEditWindowSettings {
  std::string mainDir;  // `main dir`: the install folder when set
  int movbracks = 1;    // bracket hint under the mouse
  int dofpromt = 1;     // Perl function prompt
  int tabblki = 1;      // Tab indents a block of lines
  // Read as quillmate reads them, and not used here.
  int qmpfiles = 0;
  int autolastscr = 1;
  int marginstyle = 0;
};

// The keys above, each its default when missing or when the file cannot be used.
TEditWindowSettings ReadEditWindowSettings(const TSettingsFile& file);
