// How a stop shows: the one place that brings a paused script's line forward, and the error
// list's target.
#include <QTabWidget>

#include "debugger/ui/paused_marks.h"
#include "editor/control/caret_control.h"
#include "editor/control/lines_adapter.h"
#include "editor/control/script_lines.h"
#include "ide/ui/main_window/pages/ide_pages.h"

void TIdePages::ShowPausedLine(int tab, int line) {
  TVizodiViduWidget* e = Editor(tab);
  if (!e) return;
  if (!OutputPageShown()) pages_->setCurrentIndex(tab);
  TVizodiVidu& c = e->Control();
  ShowPausedMarks(c, bound_.breakpoints ? bound_.breakpoints(tab) : nullptr, line);
  // Ten lines below first, so that the line is not at the window's bottom edge.
  c.Caret().SetVisibleRow(std::min<int>(LastRowOfScriptLine(c, line) + 10, c.Lines().GetCount()));
  PlaceCaretOnScriptLine(c, line);
}

void TIdePages::ClearPausedLine(int tab, int line) {
  if (TVizodiViduWidget* e = Editor(tab)) ClearPausedMarks(e->Control(), line);
}

void TIdePages::ShowErrorLine(int tab, int line) {
  TVizodiViduWidget* e = Editor(tab);
  if (!e) return;
  pages_->setCurrentIndex(tab);
  PlaceCaretOnScriptLine(e->Control(), line);
  e->setFocus();
}
