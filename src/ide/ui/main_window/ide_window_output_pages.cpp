// Select All, Save and Save As by the page shown: on the output pages they act on that page's
// own controls, never on the script of the hidden tab behind them.
#include <QTextEdit>

#include "base/lines_text.h"
#include "debugger/ui/output_pane.h"
#include "editor/control/lines_adapter.h"
#include "ide/documents/document_commands.h"
#include "ide/ui/edit_components.h"
#include "ide/ui/main_window/edit_message.h"
#include "ide/ui/main_window/ide_window.h"
#include "platform/atomic_file.h"
#include "platform/exceptions.h"
#include "platform/prompter.h"
#include "platform/stream.h"
#include "platform/ui/text_codec.h"

void TIdeWindow::SelectAllClick() {
  QWidget* page = pages_->Pages()->currentWidget();
  if (page == pages_->MailPage()) return SendEditMessage(pages_->MailPane(), TEditMessage::SelectAll);
  // The batch input, the form fields and the second mail: the control the user is in.
  if (page == pages_->InputValuesPage() || page == pages_->SecondMailPage()) return SendEditMessage(pages_->FocusedPageControl(), TEditMessage::SelectAll);
  // The active script editor, or on its page the output pane.
  editing_->SelectAllClick();
}

void TIdeWindow::FileSaveClick() {
  if (!SaveOutputPane(false)) documents_->FileSave();
}

void TIdeWindow::FileSaveAsClick() {
  if (!SaveOutputPane(true)) documents_->FileSaveAs();
}

bool TIdeWindow::SaveOutputPane(bool saveAs) {
  QWidget* page = pages_->Pages()->currentWidget();
  if (page != pages_->OutputPage() && page != pages_->MailPage()) return false;
  const TIdeState& s = *state_;
  TFileDialogRequest request;  // the save dialog, its file name empty every time
  request.InitialDir = saveAs && s.settings.defdir.empty() ? s.installFolder : s.settings.defdir;
  request.Filter = "All Files (*.*)|*";
  // The output goes to a file the user names; one that exists is replaced only when confirmed.
  request.Options = ofHideReadOnly | ofOverwritePrompt | ofPathMustExist;
  const std::optional<std::string> path = Prompter().SaveFile(request);
  if (!path || path->empty()) return true;
  // The pane's lines are saved as a list of lines is: each one, the last too, ended by CR LF;
  // output still waiting for its turn goes in first.
  if (page == pages_->OutputPage()) pages_->Output().Flush();
  const std::string lines = LinesText(page == pages_->OutputPage() ? pages_->RichEditOutput()->Control().Lines().GetTextStr()
                                                        : EncodeText(pages_->MailPane()->toPlainText()));
  try {
    ReplaceFileFrom(*path, [&lines](TStream& stream) { stream.WriteBuffer(lines); });
  } catch (const Exception& e) {
    ShowProblem(e.Message());
  }
  return true;
}
