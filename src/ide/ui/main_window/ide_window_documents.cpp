// What the document commands tell the window itself (their signals, TDocumentSignals): the
// MODIFIED panel, the recent-files menu; the Select Active Script dialog. Their other
// signals are connected to the parts that act on them (ConnectDocuments).
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <iterator>

#include "debugger/ui/breakpoint_commands.h"
#include "debugger/ui/evaluation.h"
#include "debugger/ui/form_watch.h"
#include "debugger/ui/run_controller.h"
#include "debugger/ui/run_window.h"
#include "ide/documents/document_commands.h"
#include "ide/ui/documents/activation_binder.h"
#include "ide/ui/documents/select_script_form.h"
#include "ide/ui/edit_components.h"
#include "ide/ui/main_window/ide_window.h"
#include "ide/ui/main_window/ide_window_cgi.h"
#include "ide/ui/main_window/ide_window_tools.h"
#include "platform/ui/text_codec.h"

void TIdeWindow::WatchesLoaded() {
  eval_->FormWatch().WatchesLoaded();
  // Shown, it comes back like one the user opened when a script tab shows again.
  if (eval_->Watches().Count() > 0) eval_->State().watchShown = 1;
}

void TIdeWindow::ClearStatusPanel1() {
  SetStatusPanel(1, "");
  state_->modifiedShown = false;
}

// Recent1 ... Recent6 show PATHS (newest first); the rest are hidden.
void TIdeWindow::RecentFilesChanged(const std::vector<std::string>& paths) {
  using H = TCommandId;
  static constexpr H kRecent[] = {H::Recent1Click, H::Recent2Click, H::Recent3Click,
                                  H::Recent4Click, H::Recent5Click, H::Recent6Click};
  static_assert(static_cast<int>(std::size(kRecent)) == kRecentMenuItems);
  int shown = 0;
  for (int i = 0; i < kRecentMenuItems; ++i) {
    QAction* item = MenuItem(kRecent[i]);
    if (!item) continue;
    const bool used = i < static_cast<int>(paths.size());
    if (used) {
      item->setText(DecodePath(RecentItemCaption(i, paths[i])));
      ++shown;
    }
    item->setVisible(used);
  }
  if (QMenu* recent = MenuHolding(TCommandPlace::MainMenu, H::Recent1Click))
    recent->menuAction()->setEnabled(shown > 0);
}

void TIdeWindow::SelectActiveScriptClick() {
  TFormSelectScript dialog(*documents_, this);
  dialog.exec();
}
