// The tool windows in the main window and the window's side of them (TToolsHost).
#include "ide/ui/main_window/ide_window_tools.h"

#include <QAction>
#include <QCheckBox>
#include <QKeySequence>

#include "editor/control/lines_adapter.h"
#include "ide/main_window_commands.h"
#include "ide/documents/document_commands.h"
#include "ide/ui/edit_components.h"
#include "ide/ui/options/form_options.h"
#include "platform/ui/qt_keys.h"
#include "ide/ui/main_window/download_form.h"
#include "debugger/ui/output_pane.h"
#include "ide/ui/main_window/ide_window.h"
#include "ide/ui/main_window/part_owners.h"
#include "platform/ui/text_codec.h"

// ---- TToolsHost ----------------------------------------------------------------------

std::string TIdeWindow::CheckedPerlPath() {
  // The lambda drops the path ShowPerlNotFound returns, so the result is only what
  // ::CheckedPerlPath itself gives back.
  return ::CheckedPerlPath(DownloadOwnerOf(*state_, settingsFile_), [this] { ShowPerlNotFound(); });
}

// Keys are taken from the live QActions, so a shortcut changed since start-up shows as it is now;
// rows whose action is missing or has no key add nothing.
std::vector<std::string> TIdeWindow::CommandShortcuts() {
  std::vector<std::string> texts;
  for (const TCommandRow& row : MainWindowCommands()) {
    // The editor-script items' keys are the ones being handed out.
    if (row.kind != TCommandKind::Item || row.handler == TCommandId::EditorScriptItemClick) continue;
    QAction* a = row.place == TCommandPlace::MainMenu ? MenuItem(row.name) : PopupItem(row.name);
    // PortableText gives the same spelling in every locale, so these strings can be compared with
    // key texts from elsewhere.
    if (a && !a->shortcut().isEmpty()) texts.push_back(EncodeText(a->shortcut().toString(QKeySequence::PortableText)));
  }
  return texts;
}

void TIdeWindow::SetScriptMenu(const std::vector<TEdScriptMenuItem>& items) {
  for (const TCommandRow& row : MainWindowCommands()) {
    if (row.handler != TCommandId::EditorScriptItemClick) continue;
    QAction* action = MenuItem(row.name);
    // Each editor-script row's number indexes the item list: with 3 items, rows 0, 1 and 2 take
    // captions and keys, and every higher row is hidden.
    const auto i = static_cast<size_t>(row.number);
    const bool used = i < items.size();
    if (used) action->setText(DecodeText(items[i].caption));
    action->setVisible(used);
    // A hidden row gets scNone, so a shorter list leaves no old key on an item that can no longer
    // be seen.
    SetItemShortCut(action, used ? TextToShortCut(items[i].shortCut) : scNone);
  }
}

void TIdeWindow::AttachPerlHighlighter(TVizodiViduWidget& editor) {
  // Slot 1 is the same one the array view's Perl highlighter uses.
  editor.Control().InstallNewParser(1, &PerlHighlighter);
}

void TIdeWindow::ScriptManagerClick() { tools_->scripting->ScriptManagerClick(); }

// ---- Windows --------------------------------------------------------------------------

TIdeWindowTools::TIdeWindowTools(TToolsContext context, QWidget* parent) {
  // All six windows share one context and one parent.
  regex = new TFormRegEx(context, parent);
  scripting = new TFormScripting(context, parent);
  modList = new TFormModList(context, parent);
  args = new TFormArgs(context, parent);
  execDir = new TFormExecDir(context, parent);
  helpCommands = new THelpCommands(context, parent);
}

TIdeWindowTools::~TIdeWindowTools() {
  // Deleted in reverse order of creation.
  delete helpCommands.data();
  delete execDir.data();
  delete args.data();
  delete modList.data();
  delete scripting.data();
  delete regex.data();
}

// The keyboard map of the help window: every command that has a key, as the menus show it now.
std::vector<std::pair<std::string, std::string>> KeyboardMapRows(const TIdeWindow& form) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const TCommandRow& row : MainWindowCommands()) {
    if (row.kind != TCommandKind::Item) continue;
    QAction* a = row.place == TCommandPlace::MainMenu ? form.MenuItem(row.name) : form.PopupItem(row.name);
    if (!a || a->shortcut().isEmpty()) continue;
    // An editor-script item shows the caption its script gave it.
    std::string caption = row.caption.empty() ? EncodeText(a->text()) : row.caption;
    // Every '&' goes, so "&Find" becomes "Find"; a doubled "&&" also vanishes entirely.
    std::erase(caption, '&');
    // NativeText spells the key as the platform shows it, unlike the portable form used for
    // CommandShortcuts.
    rows.emplace_back(caption, EncodeText(a->shortcut().toString(QKeySequence::NativeText)));
  }
  return rows;
}
