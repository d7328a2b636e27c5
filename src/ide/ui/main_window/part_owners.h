#pragma once
// The owners the IDE hands its parts (outside the IDE and inside it) where the parts are put together, made
// from the IDE's state: each hands out exactly what its part reads, and the state stays the
// IDE's own.
#include "cgi/ui/cgi_wizard_host.h"
#include "debugger/ui/breakpoint_owner.h"
#include "debugger/ui/evaluation_owner.h"
#include "ide/ui/main_window/cgi_host.h"
#include "ide/ui/main_window/download_form.h"
#include "ide/ui/main_window/pages/pages_owner.h"
#include "ide/ui/options/options_host.h"
#include "ide/ui/tools/tools_host.h"

struct TIdeState;
class TSettingsFile;

// The tabs' breakpoint lists, the active tab, the timer marks and `marginstyle`.
TBreakpointOwner BreakpointOwnerOf(TIdeState& state);
// The active tab and `movbracks`.
TEvaluationOwner EvaluationOwnerOf(TIdeState& state);
// The install folder, the settings the generated script and the file buttons use (`email
// commandline` read from SETTINGSFILE as it stands), the main script's path, the project's
// wizard values, and its form fields and mails with the changes the wizard makes to them.
TCgiWizardOwner CgiWizardOwnerOf(TIdeState& state, const TSettingsFile& settingsFile);
// `Perl`, stored in the state and written to SETTINGSFILE, and the install folder.
TDownloadOwner DownloadOwnerOf(TIdeState& state, TSettingsFile& settingsFile);
// The browser test's settings and project values, `browser`, `defdir`, the main script's path
// and tab, the open tabs by path and the field palette's section of SETTINGSFILE.
TCgiOwner CgiOwnerOf(TIdeState& state, TSettingsFile& settingsFile);
// The settings, stored in the state and written to SETTINGSFILE (one message for the writes
// it refused, with the reason when the file gave one), integrated debugging and the install
// folder.
TOptionsOwner OptionsOwnerOf(TIdeState& state, TSettingsFile& settingsFile);
// `docsdir`, `flag1`, the active tab's file, the editors' events held, the tabs' debug
// switches, the main script's arguments and execution folder, and the install folder.
TToolsOwner ToolsOwnerOf(TIdeState& state);
// The open tabs the pages read and the script generation's flag.
TPagesOwner PagesOwnerOf(TIdeState& state);
