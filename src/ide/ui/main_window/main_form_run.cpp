// The window's side of a run: the value a run starts from and what the IDE hands the run
// controller (TRunOwner), then IRunHost: the output panes, the error list, the status and the
// paused line.
#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QTextEdit>

#include "cgi/simulation/simulated_query.h"
#include "debugger/ui/breakpoint_commands.h"
#include "debugger/ui/evaluation.h"
#include "debugger/ui/error_output.h"
#include "debugger/ui/error_rows.h"
#include "debugger/ui/form_io.h"
#include "debugger/ui/output_pane.h"
#include "debugger/ui/run_controller.h"
#include "editor/control/caret_control.h"
#include "editor/control/lines_adapter.h"
#include "editor/control/script_lines.h"
#include "ide/ui/main_window/download_form.h"
#include "ide/ui/main_window/main_form.h"
#include "platform/ui/text_codec.h"

// Collects one TRunStart snapshot for a run. For each open tab it takes the editor text (empty
// when the tab has no editor widget), the caption, the path, the debug flag and the breakpoints.
// It then adds the main tab, the caret place, the simulated query, the input settings, and the
// settings and project values copied from the IDE state.
TRunStart TMainForm::RunStart() {
  TRunStart in;
  const TIdeState& ide = *state_;
  for (int t = 0; t < ide.documents.DocumentCount(); ++t) {
    TVizodiViduWidget* e = Editor(t);
    const editor_rec& rec = *ide.documents.Record(t);
    // One CR per line end; the run copy makes them LF.
    in.tabs.push_back({e ? e->Control().Text() : std::string(), TabCaption(t), rec.path, rec.debugEnabled != 0,
                       rec.breakpoints});
  }
  // The main tab is clamped into 0..count-1. With no documents the upper bound is max(0, -1) = 0,
  // so the result is 0; a mainScriptDocument of 5 with 3 documents gives 2.
  in.mainTab = std::clamp(ide.documents.mainScriptDocument, 0, std::max(0, ide.documents.DocumentCount() - 1));
  // The active document index is paired with CaretLine(), which is 1 when no script editor is
  // active.
  in.place = {ide.documents.activeDocument, CaretLine()};
  in.query = SimulatedQuery();
  in.inputMode = InputMode();
  in.batchInput = EncodeText(RichEditInputData->toPlainText());
  in.integratedDebugging = IntegratedDebugging();
  in.timerMarks = breaks_->TimerMarks();
  in.perl = ide.settings.perl;
  in.lowPriority = ide.settings.lowprio != 0;
  in.arguments = ide.project.scriptArguments;
  in.pathInfo = ide.project.pathInfo;
  in.executionFolder = ide.project.executionFolder;
  in.debugUseLibLine = ide.debugUseLibLine;
  in.installFolder = ide.installFolder;
  return in;
}

// The callbacks capture this, so they read the window's state when they are called, not when
// RunOwner returns. Only installFolder is copied now. The window must outlive any TRunOwner that
// holds these callbacks.
TRunOwner TMainForm::RunOwner() {
  TRunOwner owner;
  owner.runStart = [this] { return RunStart(); };
  owner.installFolder = state_->installFolder;
  owner.place = [this] { return TRunPlace{state_->documents.activeDocument, CaretLine()}; };
  // One breakpoint list per open document, in tab order, so list t belongs to the same tab t that
  // runStart and place use.
  owner.breakpoints = [this] {
    std::vector<TBreakpointList> lists;
    for (int t = 0; t < state_->documents.DocumentCount(); ++t) lists.push_back(state_->documents.Record(t)->breakpoints);
    return lists;
  };
  owner.timerMarks = [this] { return breaks_->TimerMarks(); };
  return owner;
}

// A negative tab, or kMaxDocuments and above, gives an empty caption instead of indexing past
// sheets_.
std::string TMainForm::TabCaption(int tab) {
  return tab >= 0 && tab < kMaxDocuments ? sheets_[tab]->Caption() : std::string();
}

int TMainForm::CaretLine() {
  TScriptEditorWidget* e = ActiveScriptEditor();
  return e ? CaretScriptLine(e->Control()) : 1;
}

void TMainForm::ClearOutput() {
  output_->Clear();
  RichEditOut2->clear();
  RichEditOut3->clear();
  FormIO->ClearOutput();
}

void TMainForm::AppendOutput(std::string_view text) {
  output_->Append(text);
  FormIO->AppendOutput(text);
}

// Page 0 writes to the first mail pane and tab; any other page value goes to the second. The tab
// is captioned "Output: " plus the name, with each & doubled so that Qt shows it literally instead
// of as a mnemonic, and the tab is made visible before the text is appended.
void TMainForm::AppendMail(int page, const std::string& name, std::string_view text) {
  QTextEdit* edit = page == 0 ? RichEditOut2 : RichEditOut3;
  QWidget* sheet = page == 0 ? TabSheet4 : TabSheet5;
  const int index = PageControl1->indexOf(sheet);
  PageControl1->setTabText(index, DecodeText("Output: " + name).replace('&', QStringLiteral("&&")));
  PageControl1->setTabVisible(index, true);
  AppendMailText(*edit, text, mailCeiling_);
}

// Also true when the pane still holds text that has not yet reached the editor (Waiting() above
// zero).
bool TMainForm::OutputHasText() { return RichEditOutput->Control().GetTextLen() > 0 || output_->Waiting() > 0; }

// The same lines fill the error list box, decide whether the list shows (hidden when there are
// none), and are appended to both the output pane and the form output.
void TMainForm::SetErrors(const std::vector<std::string>& lines, size_t added, size_t dropped) {
  ShowErrorRows(*ListBoxErrors, lines, added, dropped);
  ShowErrorList(!lines.empty());
  AppendErrorOutput(lines, added, {output_, &FormIO->Output()});
}

bool TMainForm::ErrorsVisible() { return !ListBoxErrors->isHidden(); }

void TMainForm::ShowOutputPage() { PageControl1->setCurrentWidget(TabSheet3); }

void TMainForm::ShowPausedLine(int tab, int line) {
  TVizodiViduWidget* e = Editor(tab);
  if (!e) return;
  // The paused tab is brought forward only when no output page is showing, so output being watched
  // stays in view; the paused marks are set either way.
  if (!OutputPageShown()) PageControl1->setCurrentIndex(tab);
  breaks_->ShowPausedMarks(tab, line);
  // Ten lines below first, so that the line is not at the window's bottom edge.
  TVizodiVidu& c = e->Control();
  // Scroll target: the last row of the script line plus 10, capped at the row count. A line ending
  // at row 40 in a 45-row text gives row 45.
  c.Caret().SetVisibleRow(std::min<int>(LastRowOfScriptLine(c, line) + 10, c.Lines().GetCount()));
  PlaceCaretOnScriptLine(c, line);
}

void TMainForm::ClearPausedLine(int tab, int line) {
  if (Editor(tab)) breaks_->ClearPausedMarks(tab, line);
}

void TMainForm::GoToLine(int tab, int line) {
  TVizodiViduWidget* e = Editor(tab);
  if (!e) return;
  PageControl1->setCurrentIndex(tab);
  PlaceCaretOnScriptLine(e->Control(), line);
  e->setFocus();
}

void TMainForm::BringToFront() {
  raise();
  activateWindow();
}

// Runs the download dialog modally and then returns whatever perl path the settings hold
// afterwards. That path is unchanged if the dialog stored nothing.
std::string TMainForm::ShowPerlNotFound() {
  TFormDownload form(
      *state_, settingsFile_, Prompter(), Help(), [this](const std::string& target) { OpenInBrowser(target); }, this);
  ShowModal(form);
  return state_->settings.perl;
}

void TMainForm::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, "Quillmate", DecodeText(text), QMessageBox::Ok, this);
  ShowModal(box);
}

bool TMainForm::RefreshWatches() { return eval_->RefreshWatches(); }
