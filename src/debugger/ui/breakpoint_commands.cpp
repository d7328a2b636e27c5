#include "debugger/ui/breakpoint_commands.h"

#include "debugger/inspect/break_placement.h"
#include "debugger/ui/form_break.h"
#include "debugger/ui/run_controller.h"
#include "editor/control/caret_control.h"
#include "editor/settings/command_action.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "ide/state/ide_state.h"
#include "platform/prompter.h"

namespace {

constexpr int32_t kPausedColor = 0x00FFFF;  // clYellow

// Keeps the editor's modified state and counts the suppression of editor events around a
// breakpoint command, whatever way it ends.
class TQuietEdit {
 public:
  TQuietEdit(TVizodiVidu& c, int& suppress) : c_(c), suppress_(suppress), modified_(c.GetModified()) { ++suppress_; }
  ~TQuietEdit() {
    if (c_.GetModified() != modified_) c_.SetModified(modified_);
    --suppress_;
  }

 private:
  TVizodiVidu& c_;
  int& suppress_;
  bool modified_;
};

}  // namespace

TBreakpointCommands::TBreakpointCommands(IDebugHost& host, TRunController& run, TPrompter& prompter, THelpService& help)
    : host_(host), run_(run), prompter_(prompter), formBreak_(std::make_unique<TFormBreak>(help, host.MainWindow())) {}

TBreakpointCommands::~TBreakpointCommands() = default;

void TBreakpointCommands::ShowBreakpointGlyph(TVizodiVidu& c, const TBreakpointList& list, int row) {
  const unsigned short glyph = list.GlyphAt(row);
  for (unsigned short g : {dgBreakpoint, dgConditional})
    if (g != glyph) c.RemoveLineGlyph(g, row);
  if (glyph) c.AddLineGlyph(glyph, row);
}

void TBreakpointCommands::Message(const std::string& text) { prompter_.MessageBox({"Quillmate", text, mbOKOnly, mtCustom}); }

TVizodiViduWidget* TBreakpointCommands::ActiveEditor() { return host_.Editor(host_.State().documents.activeDocument); }

void TBreakpointCommands::SetBreakButtonClick() {
  TVizodiViduWidget* editor = ActiveEditor();
  editor_rec* rec = host_.State().documents.ActiveRecord();
  if (!editor || !rec) return;
  TVizodiVidu& c = editor->Control();
  TQuietEdit quiet(c, suppress_);
  c.Caret().SetVisibleColumn(1);
  size_t at = 0;
  if (!FindBreakStatement(c.Text(), static_cast<size_t>(c.GetSelStart()), at)) {
    Message(kCannotBreak);
    return;
  }
  // The statement's row, wrapped rows counted as the editor counts them.
  int32_t mark = c.AddMark(static_cast<int32_t>(at), 0, 0);
  int32_t row = 0, col = 0, endRow = 0, endCol = 0;
  c.GetMarkExtents(mark, row, col, endRow, endCol);
  c.RemoveMark(mark);
  c.Caret().SetVisibleRow(row);
  c.Caret().SetVisibleColumn(1);
  if (timerMode_) {
    TTimerMarks& marks = host_.State().timerMarks;
    if (marks.count >= 2) return Message(kTwoTimersSet);
    marks.mark[static_cast<size_t>(marks.count++)] = {host_.State().documents.activeDocument, row};
    c.AddLineGlyph(dgTimerMark, row);
    return;
  }
  const std::string refused = rec->breakpoints.Set(row, condBuffer_);
  if (!refused.empty()) return Message(refused);
  ShowBreakpointGlyph(c, rec->breakpoints, row);
  if (c.LineHasGlyph(dgPausedLine, row)) c.AddLineGlyph(dgBreakOnPaused, row);
}

void TBreakpointCommands::ToggleBreakButtonClick() {
  TVizodiViduWidget* editor = ActiveEditor();
  editor_rec* rec = host_.State().documents.ActiveRecord();
  if (!editor || !rec) return;
  TVizodiVidu& c = editor->Control();
  {
    TQuietEdit quiet(c, suppress_);
    const int row = c.Caret().GetVisibleRow();
    const int tab = host_.State().documents.activeDocument;
    if (timerMode_) {
      TTimerMarks& marks = host_.State().timerMarks;
      if (const int i = marks.Find({tab, row}); i >= 0) {
        c.RemoveLineGlyph(dgTimerMark, row);
        marks.Remove(i);
        return;
      }
    } else {
      TBreakpointList& list = rec->breakpoints;
      if (const int index = list.Find(row); index >= 0) {
        list.Remove(index);
        for (unsigned short g : {dgBreakpoint, dgConditional, dgBreakOnPaused}) c.RemoveLineGlyph(g, row);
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
  const int row = editor->Control().Caret().GetVisibleRow();
  const int existing = rec->breakpoints.Find(row);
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
      for (int row : rec->breakpoints.Lines())
        for (unsigned short g : {dgBreakpoint, dgConditional, dgBreakOnPaused}) c.RemoveLineGlyph(g, row);
    }
    rec->breakpoints.Clear();
  }
  run_.WriteBreakpointFile();
}

void TBreakpointCommands::RichEdit0GutterClick(int line) {
  TVizodiViduWidget* editor = ActiveEditor();
  if (!editor) return;
  TVizodiVidu& c = editor->Control();
  c.Caret().SetVisibleRow(line);
  c.Caret().SetVisibleColumn(1);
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
    if (TVizodiViduWidget* e = host_.Editor(m.tab)) e->Control().RemoveLineGlyph(dgTimerMark, m.line);
  }
  marks.Clear();
}

std::vector<TTimerMark> TBreakpointCommands::TimerMarks() const {
  const TTimerMarks& marks = host_.State().timerMarks;
  std::vector<TTimerMark> result;
  for (int i = 0; i < marks.count; ++i) result.push_back({marks.mark[static_cast<size_t>(i)].tab, marks.mark[static_cast<size_t>(i)].line});
  return result;
}

void TBreakpointCommands::ShowPausedMarks(int tab, int row) {
  TVizodiViduWidget* e = host_.Editor(tab);
  if (!e) return;
  TVizodiVidu& c = e->Control();
  TQuietEdit quiet(c, suppress_);
  const bool onBreak = c.LineHasGlyph(dgBreakpoint, row) || c.LineHasGlyph(dgConditional, row);
  c.AddLineGlyph(onBreak ? dgBreakOnPaused : dgPausedLine, row);
  if (onBreak) c.AddLineGlyph(dgPausedLine, row);
  c.SetLineColor(row, kPausedColor);
}

void TBreakpointCommands::ClearPausedMarks(int tab, int row) {
  TVizodiViduWidget* e = host_.Editor(tab);
  if (!e) return;
  TVizodiVidu& c = e->Control();
  TQuietEdit quiet(c, suppress_);
  c.RemoveLineGlyph(dgPausedLine, row);
  c.RemoveLineGlyph(dgBreakOnPaused, row);
  c.SetLineColor(row, -1);
}
