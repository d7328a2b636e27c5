#include "ide/ui/main_window/part_owners.h"

#include "ide/state/ide_state.h"
#include "ide/state/settings_file.h"

TBreakpointOwner BreakpointOwnerOf(TIdeState& state) {
  TBreakpointOwner owner;
  owner.activeTab = [&state] { return state.documents.activeDocument; };
  owner.tabCount = [&state] { return state.documents.DocumentCount(); };
  owner.breakpoints = [&state](int tab) -> TBreakpointList* {
    editor_rec* rec = state.documents.Record(tab);
    return rec ? &rec->breakpoints : nullptr;
  };
  owner.timerMarks = [&state]() -> TTimerMarks& { return state.timerMarks; };
  owner.marginStyle = [&state] { return state.settings.marginstyle; };
  return owner;
}

TEvaluationOwner EvaluationOwnerOf(TIdeState& state) {
  TEvaluationOwner owner;
  owner.activeTab = [&state] { return state.documents.activeDocument; };
  owner.bracketHints = [&state] { return state.settings.movbracks != 0; };
  owner.watches = [&state]() -> TWatchList& { return state.sections.watches; };
  return owner;
}

TCgiWizardOwner CgiWizardOwnerOf(TIdeState& state, const TSettingsFile& settingsFile) {
  TCgiWizardOwner owner;
  owner.installFolder = state.installFolder;
  owner.settings = [&state, &settingsFile] {
    const TSettings& s = state.settings;
    return TCgiWizardSettings{s.headerLine, s.mailProg, s.intvars != 0, s.defdir,
                              EditorIsTheEditWindow(s.editor) ? std::string() : s.editor,
                              settingsFile.ReadInt(TSetting::emailCommandline) != 0};
  };
  owner.intvarsOn = [&state] { state.settings.intvars = 1; };
  owner.mainScriptPath = [&state] { return state.project.mainScriptPath; };
  owner.wizard = [&state]() -> TWizardSettings& { return state.project.wizard; };
  return owner;
}
