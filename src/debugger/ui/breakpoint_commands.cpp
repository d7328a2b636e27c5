/*
 * Runs the breakpoint and timer-mark commands on the script editors. Each handler gets a tab's
 * breakpoint list and the timer marks through the owner's callbacks, changes them, then keeps the
 * editor's gutter glyphs and its line tracks (tracks_, one per editor) in step with them. Toggle
 * first tries to remove a mark on the caret's line and otherwise falls through to
 * SetBreakButtonClick. Timer mode is a flag that ToggleTimerClick sets around that call, and the
 * conditional command passes its condition through condBuffer_. After a breakpoint change the run
 * controller writes its breakpoint file again.
 */
#include "debugger/ui/breakpoint_commands.h"

#include "debugger/inspect/break_placement.h"
#include "debugger/ui/form_break.h"
#include "debugger/ui/keep_modified.h"
#include "debugger/ui/run_controller.h"
#include "editor/control/caret_control.h"
#include "editor/control/script_lines.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "platform/prompter.h"

// The condition dialog is made once, with the main window as parent, and reused by every
// conditional command.
TBreakpointCommands::TBreakpointCommands(IDebugHost& host, TBreakpointOwner owner, TRunController& run, TPrompter& prompter,
                                         THelpService& help)
    : host_(host),
      owner_(std::move(owner)),
      run_(run),
      prompter_(prompter),
      formBreak_(std::make_unique<TFormBreak>(help, host.MainWindow())) {}

TBreakpointCommands::~TBreakpointCommands() = default;

// Removes whichever of the two breakpoint glyphs is not the one wanted, then adds the wanted one;
// a glyph of 0 means none, so both are removed.
void TBreakpointCommands::ShowBreakpointGlyph(TVizodiVidu& c, const TBreakpointList& list, int line) {
  const unsigned short glyph = list.GlyphAt(line);
  for (unsigned short g : {dgBreakpoint, dgConditional})
    if (g != glyph) RemoveScriptLineGlyph(c, g, line);
  if (glyph) AddScriptLineGlyph(c, glyph, line);
}

void TBreakpointCommands::Message(const std::string& text) { prompter_.MessageBox({"Quillmate", text, mbOKOnly, mtCustom}); }

TVizodiViduWidget* TBreakpointCommands::ActiveEditor() { return host_.Editor(owner_.activeTab()); }

void TBreakpointCommands::SetBreakButtonClick() {
  TVizodiViduWidget* editor = ActiveEditor();
  TBreakpointList* list = owner_.breakpoints(owner_.activeTab());
  if (!editor || !list) return;
  TVizodiVidu& c = editor->Control();
  TKeepModified keep(c);
  // The statement search then starts from the start of the caret's row, since it reads the
  // selection start.
  c.Caret().SetVisibleColumn(1);
  size_t at = 0;
  // No statement to break on here: a message, and nothing is changed.
  if (!FindBreakStatement(c.Text(), static_cast<size_t>(c.GetSelStart()), at)) {
    Message(kCannotBreak);
    return;
  }
  // The statement's line: the row the editor puts it on, as a line of the script.
  int32_t mark = c.AddMark(static_cast<int32_t>(at), 0, 0);
  int32_t row = 0, col = 0, endRow = 0, endCol = 0;
  c.GetMarkExtents(mark, row, col, endRow, endCol);
  c.RemoveMark(mark);
  // The mark turned the character index into an editor row; the row becomes a script line and the
  // caret moves onto it.
  const int line = ScriptLineOfRow(c, row);
  PlaceCaretOnScriptLine(c, line);
  if (timerMode_) {
    TTimerMarks& marks = owner_.timerMarks();
    // At most two timer marks are kept; count is used as the index and only then incremented.
    if (marks.count >= 2) return Message(kTwoTimersSet);
    marks.mark[static_cast<size_t>(marks.count++)] = {owner_.activeTab(), line};
    Tracks(c).Add(c, TMarkKind::Timer, line);
    AddScriptLineGlyph(c, dgTimerMark, line);
    return;
  }
  // condBuffer_ is empty except during ConditionalBreakpointClick; a non-empty result is a refusal
  // message, and the line gets no mark.
  const std::string refused = list->Set(line, condBuffer_);
  if (!refused.empty()) return Message(refused);
  Tracks(c).Add(c, TMarkKind::Breakpoint, line);
  ShowBreakpointGlyph(c, *list, line);
  // A breakpoint on the paused line also gets the combined glyph.
  if (ScriptLineHasGlyph(c, dgPausedLine, line)) AddScriptLineGlyph(c, dgBreakOnPaused, line);
}

void TBreakpointCommands::ToggleBreakButtonClick() {
  const int tab = owner_.activeTab();
  TVizodiViduWidget* editor = ActiveEditor();
  TBreakpointList* breakpoints = owner_.breakpoints(tab);
  if (!editor || !breakpoints) return;
  TVizodiVidu& c = editor->Control();
  {
    TKeepModified keep(c);
    const int line = CaretScriptLine(c);
    // Timer mode only removes here; the breakpoint file is not written, since it holds
    // breakpoints.
    if (timerMode_) {
      TTimerMarks& marks = owner_.timerMarks();
      if (const int i = marks.Find({tab, line}); i >= 0) {
        RemoveScriptLineGlyph(c, dgTimerMark, line);
        marks.Remove(i);
        Tracks(c).Remove(c, TMarkKind::Timer, line);
        return;
      }
    } else {
      TBreakpointList& list = *breakpoints;
      if (const int index = list.Find(line); index >= 0) {
        list.Remove(index);
        Tracks(c).Remove(c, TMarkKind::Breakpoint, line);
        for (unsigned short g : {dgBreakpoint, dgConditional, dgBreakOnPaused}) RemoveScriptLineGlyph(c, g, line);
        run_.WriteBreakpointFile();
        return;
      }
    }
  }
  // No mark was on the line, so one is set; only a breakpoint needs the file written afterwards.
  SetBreakButtonClick();
  if (!timerMode_) run_.WriteBreakpointFile();
}

void TBreakpointCommands::ConditionalBreakpointClick() {
  TVizodiViduWidget* editor = ActiveEditor();
  const TBreakpointList* list = owner_.breakpoints(owner_.activeTab());
  if (!editor || !list) return;
  const int existing = list->Find(CaretScriptLine(editor->Control()));
  const std::string before = list->Condition(existing);
  formBreak_->buffer = before;
  const int result = host_.ShowModal(*formBreak_);
  condBuffer_ = formBreak_->buffer;
  // OK sets the breakpoint when there was no condition before or the condition changed. Abort
  // removes an existing one through the toggle, which acts on the caret's line with timerMode_ at
  // 0.
  if (result == mrOk && (before.empty() || before != condBuffer_)) SetBreakButtonClick();
  if (result == mrAbort && existing >= 0) ToggleBreakButtonClick();
  // Cleared so that later plain sets carry no condition.
  condBuffer_.clear();
  run_.WriteBreakpointFile();
  if (host_.ScriptTabShowing()) editor->setFocus();
}

void TBreakpointCommands::ClearBreakpointsClick() {
  // A tab without an editor still has its list cleared; only its glyphs and tracks are skipped.
  for (int t = 0; t < owner_.tabCount(); ++t) {
    TBreakpointList* list = owner_.breakpoints(t);
    if (!list) continue;
    if (TVizodiViduWidget* e = host_.Editor(t)) {
      TVizodiVidu& c = e->Control();
      for (int line : list->Lines())
        for (unsigned short g : {dgBreakpoint, dgConditional, dgBreakOnPaused}) RemoveScriptLineGlyph(c, g, line);
      Tracks(c).Clear(c, TMarkKind::Breakpoint);
    }
    list->Clear();
  }
  run_.WriteBreakpointFile();
}

void TBreakpointCommands::ScriptEditorGutterClick(int row) {
  TVizodiViduWidget* editor = ActiveEditor();
  if (!editor) return;
  TVizodiVidu& c = editor->Control();
  // A click on any row of a wrapped line is a click on the line: it selects the line whole
  // (with its line end, as Home and Shift+Down select a line of one row), or toggles its mark.
  if (owner_.marginStyle() == 1) return c.SelectGutterLine(row);
  // The caret moves to the clicked script line so that the toggle acts on that line.
  PlaceCaretOnScriptLine(c, ScriptLineOfRow(c, row));
  ToggleBreakButtonClick();
}

void TBreakpointCommands::ToggleTimerClick() {
  timerMode_ = 1;
  ToggleBreakButtonClick();
  timerMode_ = 0;
}

void TBreakpointCommands::ClearTimersClick() {
  // Marks of a tab closed since are dropped with the rest; only open tabs have glyphs.
  TTimerMarks& marks = owner_.timerMarks();
  // Glyphs are removed only where the mark's tab still has an editor.
  for (int i = marks.count - 1; i >= 0; --i) {
    const TTimerMarkPlace& m = marks.mark[static_cast<size_t>(i)];
    if (TVizodiViduWidget* e = host_.Editor(m.tab)) RemoveScriptLineGlyph(e->Control(), dgTimerMark, m.line);
  }
  // Timer tracks are cleared in every editor tracked, not only in the active one.
  for (auto& [c, tracks] : tracks_) tracks.Clear(*c, TMarkKind::Timer);
  marks.Clear();
}

void TBreakpointCommands::TextChanged(TVizodiVidu& c, int tab, int32_t start, int32_t extent) {
  TBreakpointList* list = owner_.breakpoints(tab);
  if (!list) return;
  TMarkTracks& tracks = Tracks(c);
  // Read before Follow, so an editor with no marks skips the repaint.
  const bool marked = !tracks.Empty();
  tracks.Follow(c, *list, tab, owner_.timerMarks());
  // An emptied text clears the breakpoints of every tab, not only this one, through
  // ClearBreakpointsClick.
  if (ScriptLineCount(c) == 0) {
    ClearBreakpointsClick();
    return;
  }
  if (!marked) return;
  // The lines the change now covers: a line break typed or pasted may have left a mark's
  // glyph on the part that stayed behind.
  const int from = ScriptLineOfRow(c, c.InfoFromIndex(start).Row + 1);
  // A deletion (extent of 0 or less) repaints only the line at start; an insertion repaints every
  // line from start to start + extent.
  const int to = extent > 0 ? ScriptLineOfRow(c, c.InfoFromIndex(start + extent).Row + 1) : from;
  RepaintMarkGlyphs(c, *list, tab, from, to);
}

void TBreakpointCommands::RepaintMarkGlyphs(TVizodiVidu& c, const TBreakpointList& list, int tab, int from, int to) {
  const TTimerMarks& marks = owner_.timerMarks();
  // Stops at the last script line even when to lies beyond it.
  for (int line = from; line <= to && line <= ScriptLineCount(c); ++line) {
    ShowBreakpointGlyph(c, list, line);
    RemoveScriptLineGlyph(c, dgTimerMark, line);
    if (marks.Find({tab, line}) >= 0) AddScriptLineGlyph(c, dgTimerMark, line);
  }
}
