#pragma once
// Toggle Breakpoint, Set Conditional Breakpoint, Clear all Breakpoints, the gutter click and
// the two timer marks. The handlers carry the main window's names; TIdeWindow forwards its
// menu items, buttons, the editors' gutter clicks and their text changes to them. Each tab's
// breakpoint list and the IDE's timer marks, both handed out by the commands' owner
// (TBreakpointOwner), are the marks: the gutter glyphs are drawn from them (the paused-line
// marks too, by the pages that show a stop: paused_marks.h), and line tracks in the editors carry them along with their lines' text.
#include <QObject>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "debugger/inspect/breakpoint_list.h"
#include "debugger/ui/breakpoint_owner.h"
#include "debugger/perl/instrumenter.h"
#include "debugger/ui/debug_host.h"
#include "debugger/ui/mark_tracks.h"

class TFormBreak;
class THelpService;
class TPrompter;
class TRunController;
class TVizodiVidu;
class TVizodiViduWidget;

class TBreakpointCommands : public QObject {
  Q_OBJECT
 public:
  TBreakpointCommands(IDebugHost& host, TBreakpointOwner owner, TRunController& run, TPrompter& prompter,
                      THelpService& help);
  ~TBreakpointCommands() override;

  void SetBreakButtonClick();
  void ToggleBreakButtonClick();           // ToggleBreakButton, RunToggleBreakpoint and PopupToggleBreakpoint (F5)
  void ConditionalBreakpointClick();   // RunConditionalBreakpoint, PopupConditionalBreakpoint
  void ClearBreakpointsClick();        // RunClearBreakpoints
  void ScriptEditorGutterClick(int row);      // OnGutterClick of every script editor (1-based row)
  void ToggleTimerClick();                // ToolsToggleTimer, PopupToggleTimer
  void ClearTimersClick();                // ToolsClearTimers

  // Editor C of tab TAB changed its text at START (EXTENT characters inserted, or -EXTENT
  // deleted): its breakpoints and timer marks follow their lines, an emptied text clears every
  // breakpoint, and the rows the change touched show again what the marks say.
  void TextChanged(TVizodiVidu& c, int tab, int32_t start, int32_t extent);

  TFormBreak& FormBreak() { return *formBreak_; }

  // Gives script line LINE of editor C the breakpoint glyph LIST says it has (none, 11 or 12).
  static void ShowBreakpointGlyph(TVizodiVidu& c, const TBreakpointList& list, int line);

 private:
  // Script lines FROM to TO of editor C (tab TAB, breakpoints LIST) show exactly the marks
  // kept: the editor keeps a row's glyphs with the segment an edit reuses, not always the
  // line's text.
  void RepaintMarkGlyphs(TVizodiVidu& c, const TBreakpointList& list, int tab, int from, int to);
  TMarkTracks& Tracks(TVizodiVidu& c) { return tracks_[&c]; }
  void Message(const std::string& text);
  TVizodiViduWidget* ActiveEditor();

  IDebugHost& host_;
  const TBreakpointOwner owner_;
  TRunController& run_;
  TPrompter& prompter_;
  std::unique_ptr<TFormBreak> formBreak_;
  int timerMode_ = 0;
  std::map<TVizodiVidu*, TMarkTracks> tracks_;  // per editor
  std::string condBuffer_;
};
