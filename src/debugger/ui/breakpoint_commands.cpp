#include "debugger/ui/breakpoint_commands.h"

#include "debugger/inspect/break_placement.h"
#include "debugger/ui/form_break.h"
#include "debugger/ui/run_controller.h"
#include "editor/control/caret_control.h"
#include "editor/control/script_lines.h"
#include "editor/settings/command_action.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "ide/state/ide_state.h"
#include "platform/prompter.h"

namespace {

constexpr int32_t kPausedColor = 0x00FFFF;  // clYellow

// Keeps the editor's modified state around a breakpoint command, whatever way it ends: marks
// are no change of the text.
class TKeepModified {
 public:
  explicit TKeepModified(TVizodiVidu& c) : c_(c), modified_(c.GetModified()) {}
  ~TKeepModified() {
    if (c_.GetModified() != modified_) c_.SetModified(modified_);
  }

 private:
  TVizodiVidu& c_;
  bool modified_;
};

}  // namespace

TBreakpointCommands::TBreakpointCommands(IDebugHost& host, TRunController& run, TPrompter& prompter, THelpService& help)
    : host_(host), run_(run), prompter_(prompter), formBreak_(std::make_unique<TFormBreak>(help, host.MainWindow())) {}

TBreakpointCommands::~TBreakpointCommands() = default;

void TBreakpointCommands::ShowBreakpointGlyph(TVizodiVidu& c, const TBreakpointList& list, int line) {
  const unsigned short glyph = list.GlyphAt(line);
  for (unsigned short g : {dgBreakpoint, dgConditional})
    if (g != glyph) RemoveScriptLineGlyph(c, g, line);
  if (glyph) AddScriptLineGlyph(c, glyph, line);
}

void TBreakpointCommands::Message(const std::string& text) { prompter_.MessageBox({"Quillmate", text, mbOKOnly, mtCustom}); }

TVizodiViduWidget* TBreakpointCommands::ActiveEditor() { return host_.Editor(host_.State().documents.activeDocument); }

void TBreakpointCommands::SetBreakButtonClick() {
  TVizodiViduWidget* editor = ActiveEditor();
  editor_rec* rec = host_.State().documents.ActiveRecord();
  if (!editor || !rec) return;
  TVizodiVidu& c = editor->Control();
  TKeepModified keep(c);
  c.Caret().SetVisibleColumn(1);
  size_t at = 0;
  if (!FindBreakStatement(c.Text(), static_cast<size_t>(c.GetSelStart()), at)) {
    Message(kCannotBreak);
    return;
  }
  // The statement's line: the row the editor puts it on, as a line of the script.
  int32_t mark = c.AddMark(static_cast<int32_t>(at), 0, 0);
  int32_t row = 0, col = 0, endRow = 0, endCol = 0;
  c.GetMarkExtents(mark, row, col, endRow, endCol);
  c.RemoveMark(mark);
  const int line = ScriptLineOfRow(c, row);
  PlaceCaretOnScriptLine(c, line);
  if (timerMode_) {
    TTimerMarks& marks = host_.State().timerMarks;
    if (marks.count >= 2) return Message(kTwoTimersSet);
    marks.mark[static_cast<size_t>(marks.count++)] = {host_.State().documents.activeDocument, line};
    Tracks(c).Add(c, TMarkKind::Timer, line);
    AddScriptLineGlyph(c, dgTimerMark, line);
    return;
  }
  const std::string refused = rec->breakpoints.Set(line, condBuffer_);
  if (!refused.empty()) return Message(refused);
  Tracks(c).Add(c, TMarkKind::Breakpoint, line);
  ShowBreakpointGlyph(c, rec->breakpoints, line);
  if (ScriptLineHasGlyph(c, dgPausedLine, line)) AddScriptLineGlyph(c, dgBreakOnPaused, line);
}

void TBreakpointCommands::ToggleBreakButtonClick() {
  TVizodiViduWidget* editor = ActiveEditor();
  editor_rec* rec = host_.State().documents.ActiveRecord();
  if (!editor || !rec) return;
  TVizodiVidu& c = editor->Control();
  {
    TKeepModified keep(c);
    const int line = CaretScriptLine(c);
    const int tab = host_.State().documents.activeDocument;
    if (timerMode_) {
      TTimerMarks& marks = host_.State().timerMarks;
      if (const int i = marks.Find({tab, line}); i >= 0) {
        RemoveScriptLineGlyph(c, dgTimerMark, line);
        marks.Remove(i);
        Tracks(c).Remove(c, TMarkKind::Timer, line);
        return;
      }
    } else {
      TBreakpointList& list = rec->breakpoints;
      if (const int index = list.Find(line); index >= 0) {
        list.Remove(index);
        Tracks(c).Remove(c, TMarkKind::Breakpoint, line);
        for (unsigned short g : {dgBreakpoint, dgConditional, dgBreakOnPaused}) RemoveScriptLineGlyph(c, g, line);
        run_.WriteBreakpointFile();
        return;
      }
    }
  }
  SetBreakButtonClick();
  if (!timerMode_) run_.WriteBreakpointFile();
}

void TBreakpointCommands::SetConditionalBreakpoint1Click() {
  TVizodiViduWidget* editor = ActiveEditor();
  editor_rec* rec = host_.State().documents.ActiveRecord();
  if (!editor || !rec) return;
  const int existing = rec->breakpoints.Find(CaretScriptLine(editor->Control()));
  const std::string before = rec->breakpoints.Condition(existing);
  formBreak_->buffer = before;
  const int result = host_.ShowModal(*formBreak_);
  condBuffer_ = formBreak_->buffer;
  if (result == mrOk && (before.empty() || before != condBuffer_)) SetBreakButtonClick();
  if (result == mrAbort && existing >= 0) ToggleBreakButtonClick();
  condBuffer_.clear();
  run_.WriteBreakpointFile();
  if (host_.ScriptTabShowing()) editor->setFocus();
}

void TBreakpointCommands::ClearallBreakpoints1Click() {
  TIdeState& ide = host_.State();
  for (int t = 0; t < ide.documents.DocumentCount(); ++t) {
    editor_rec* rec = ide.documents.Record(t);
    if (!rec) continue;
    if (TVizodiViduWidget* e = host_.Editor(t)) {
      TVizodiVidu& c = e->Control();
      for (int line : rec->breakpoints.Lines())
        for (unsigned short g : {dgBreakpoint, dgConditional, dgBreakOnPaused}) RemoveScriptLineGlyph(c, g, line);
      Tracks(c).Clear(c, TMarkKind::Breakpoint);
    }
    rec->breakpoints.Clear();
  }
  run_.WriteBreakpointFile();
}

void TBreakpointCommands::RichEdit0GutterClick(int row) {
  TVizodiViduWidget* editor = ActiveEditor();
  if (!editor) return;
  TVizodiVidu& c = editor->Control();
  // A click on any row of a wrapped line is a click on the line.
  PlaceCaretOnScriptLine(c, ScriptLineOfRow(c, row));
  if (host_.MarginStyle() == 1) {
    c.ExecuteCommand(caLINEHOME, 0, false);
    c.ExecuteCommand(caDOWN, 0, true);
    return;
  }
  ToggleBreakButtonClick();
}

void TBreakpointCommands::ToggleTimer1Click() {
  timerMode_ = 1;
  ToggleBreakButtonClick();
  timerMode_ = 0;
}

void TBreakpointCommands::ClearTimers1Click() {
  // Marks of a tab closed since are dropped with the rest; only open tabs have glyphs.
  TTimerMarks& marks = host_.State().timerMarks;
  for (int i = marks.count - 1; i >= 0; --i) {
    const TTimerMarkPlace& m = marks.mark[static_cast<size_t>(i)];
    if (TVizodiViduWidget* e = host_.Editor(m.tab)) RemoveScriptLineGlyph(e->Control(), dgTimerMark, m.line);
  }
  for (auto& [c, tracks] : tracks_) tracks.Clear(*c, TMarkKind::Timer);
  marks.Clear();
}

std::vector<TTimerMark> TBreakpointCommands::TimerMarks() const {
  const TTimerMarks& marks = host_.State().timerMarks;
  std::vector<TTimerMark> result;
  for (int i = 0; i < marks.count; ++i) result.push_back({marks.mark[static_cast<size_t>(i)].tab, marks.mark[static_cast<size_t>(i)].line});
  return result;
}

void TBreakpointCommands::ShowPausedMarks(int tab, int line) {
  TVizodiViduWidget* e = host_.Editor(tab);
  if (!e) return;
  TVizodiVidu& c = e->Control();
  TKeepModified keep(c);
  const editor_rec* rec = host_.State().documents.Record(tab);
  const bool onBreak = rec && rec->breakpoints.Find(line) >= 0;
  AddScriptLineGlyph(c, onBreak ? dgBreakOnPaused : dgPausedLine, line);
  if (onBreak) AddScriptLineGlyph(c, dgPausedLine, line);
  SetScriptLineColor(c, line, kPausedColor);
}

void TBreakpointCommands::ClearPausedMarks(int tab, int line) {
  TVizodiViduWidget* e = host_.Editor(tab);
  if (!e) return;
  TVizodiVidu& c = e->Control();
  TKeepModified keep(c);
  RemoveScriptLineGlyph(c, dgPausedLine, line);
  RemoveScriptLineGlyph(c, dgBreakOnPaused, line);
  SetScriptLineColor(c, line, -1);
}

void TBreakpointCommands::TextChanged(TVizodiVidu& c, int tab, int32_t start, int32_t extent) {
  editor_rec* rec = host_.State().documents.Record(tab);
  if (!rec) return;
  TMarkTracks& tracks = Tracks(c);
  const bool marked = !tracks.Empty();
  tracks.Follow(c, rec->breakpoints, tab, host_.State().timerMarks);
  if (ScriptLineCount(c) == 0) {
    ClearallBreakpoints1Click();
    return;
  }
  if (!marked) return;
  // The lines the change now covers: a line break typed or pasted may have left a mark's
  // glyph on the part that stayed behind.
  const int from = ScriptLineOfRow(c, c.InfoFromIndex(start).Row + 1);
  const int to = extent > 0 ? ScriptLineOfRow(c, c.InfoFromIndex(start + extent).Row + 1) : from;
  RepaintMarkGlyphs(c, *rec, tab, from, to);
}

void TBreakpointCommands::RepaintMarkGlyphs(TVizodiVidu& c, const editor_rec& rec, int tab, int from, int to) {
  const TTimerMarks& marks = host_.State().timerMarks;
  for (int line = from; line <= to && line <= ScriptLineCount(c); ++line) {
    ShowBreakpointGlyph(c, rec.breakpoints, line);
    RemoveScriptLineGlyph(c, dgTimerMark, line);
    if (marks.Find({tab, line}) >= 0) AddScriptLineGlyph(c, dgTimerMark, line);
  }
}
