#include "ide/ui/main_window/part_owners.h"

#include "ide/state/ide_state.h"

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
  return owner;
}

TCgiWizardOwner CgiWizardOwnerOf(TIdeState& state) {
  TCgiWizardOwner owner;
  owner.installFolder = state.installFolder;
  owner.settings = [&state] {
    const TSettings& s = state.settings;
    return TCgiWizardSettings{s.headerLine, s.mailProg, s.intvars != 0, s.defdir, s.editor};
  };
  owner.intvarsOn = [&state] { state.settings.intvars = 1; };
  return owner;
}
