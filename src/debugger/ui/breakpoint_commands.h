#pragma once
// Toggle Breakpoint, Set Conditional Breakpoint, Clear all Breakpoints, the gutter click and
// the two timer marks. The handlers carry the main window's names; TMainForm forwards its
// menu items, buttons and the editors' gutter clicks to them, and reads
// SuppressEditorEvents() in its editor change handler. The timer marks live in the IDE
// state (TIdeState::timerMarks); these commands set and clear them there.
#include <QObject>

#include <memory>
#include <string>
#include <vector>

#include "debugger/inspect/breakpoint_list.h"
#include "debugger/perl/instrumenter.h"
#include "debugger/ui/debug_host.h"

class TFormBreak;
class THelpService;
class TPrompter;
class TRunController;
class TVizodiVidu;
class TVizodiViduWidget;
struct editor_rec;

class TBreakpointCommands : public QObject {
  Q_OBJECT
 public:
  TBreakpointCommands(IDebugHost& host, TRunController& run, TPrompter& prompter, THelpService& help);
  ~TBreakpointCommands() override;

  void SetBreakButtonClick();
  void ToggleBreakButtonClick();           // ToggleBreakButton, ToggleBreakpointatCursor1 and 2 (F5)
  void SetConditionalBreakpoint1Click();   // SetConditionalBreakpoint1, SetConditionalBreakpoint2
  void ClearallBreakpoints1Click();        // ClearallBreakpoints1
  void RichEdit0GutterClick(int row);      // OnGutterClick of every script editor (1-based row)
  void ToggleTimer1Click();                // ToggleTimer1, ToggleTimeratCursor1
  void ClearTimers1Click();                // ClearTimers1

  // The paused-line marks of script line LINE in tab TAB (for IRunHost::ShowPausedLine and
  // ClearPausedLine): glyph 13, or 14 on a breakpoint, and the yellow line colour, on every
  // row of the line.
  void ShowPausedMarks(int tab, int line);
  void ClearPausedMarks(int tab, int line);

  bool SuppressEditorEvents() const { return suppress_ > 0; }
  TFormBreak& FormBreak() { return *formBreak_; }
  // For IRunHost::TimerMarks: the marks the IDE state holds (TIdeState::timerMarks, which
  // the editor change handler moves with the lines).
  std::vector<TTimerMark> TimerMarks() const;

  // Gives script line LINE of editor C the breakpoint glyph LIST says it has (none, 11 or 12).
  static void ShowBreakpointGlyph(TVizodiVidu& c, const TBreakpointList& list, int line);

 private:
  void Message(const std::string& text);
  TVizodiViduWidget* ActiveEditor();

  IDebugHost& host_;
  TRunController& run_;
  TPrompter& prompter_;
  std::unique_ptr<TFormBreak> formBreak_;
  int timerMode_ = 0;
  int suppress_ = 0;
  std::string condBuffer_;
};
