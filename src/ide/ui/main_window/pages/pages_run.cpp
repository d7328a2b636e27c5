// What a run shows on the pages, as the run controller's signals bring it: the output pane,
// the mail pages, the error list and the output page brought forward.
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include "debugger/ui/error_output.h"
#include "debugger/ui/error_rows.h"
#include "debugger/ui/form_io.h"
#include "debugger/ui/mail_pane.h"
#include "debugger/ui/output_pane.h"
#include "ide/ui/main_window/pages/ide_pages.h"
#include "platform/ui/text_codec.h"

void TIdePages::ClearOutput() {
  output_->Clear();
  standardOutput_.Clear();
  mailPane_->clear();
  secondMailPane_->clear();
}

void TIdePages::AppendOutput(const std::string& text) {
  output_->Append(text);
  standardOutput_.Append(text);
}

// Each mail page shows the name of its mail handle.
void TIdePages::AppendMail(int page, const std::string& name, const std::string& text) {
  QWidget* mailPage = page == 0 ? mailPage_ : secondMailPage_;
  QTextEdit* pane = page == 0 ? mailPane_ : secondMailPane_;
  const int index = pages_->indexOf(mailPage);
  pages_->setTabText(index, DecodeText("Output: " + name).replace('&', QStringLiteral("&&")));
  pages_->setTabVisible(index, true);
  AppendMailText(*pane, text, mailCeiling_);
}

// The error list, its close button, and the new lines in both output panes.
void TIdePages::ListErrors(const std::vector<std::string>& lines, size_t added, size_t dropped) {
  ShowErrorRows(*errors_, lines, added, dropped);
  ShowErrorList(*errors_, *closeErrors_, !lines.empty());
  if (bound_.io) AppendErrorOutput(lines, added, {output_, &bound_.io->Output()});
  else AppendErrorOutput(lines, added, {output_});
}

void TIdePages::HideErrors() { ShowErrorList(*errors_, *closeErrors_, false); }

// The I/O window shows a run's output as well: the output page stays behind it.
void TIdePages::ShowOutputPage() {
  if (!bound_.io || !bound_.io->isVisible()) pages_->setCurrentWidget(outputPage_);
}
