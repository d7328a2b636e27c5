/*
 * Default clipboard routes: each passes the command to the active editor's control and does
 * nothing when ACTIVE is null.
 */
#include "ide/ui/edit_host.h"

#include "editor/ui/vizodi_vidu_widget.h"

void TEditHost::Cut(TVizodiViduWidget* active) {
  if (active) active->Control().CutToClipboard();
}

void TEditHost::Copy(TVizodiViduWidget* active) {
  if (active) active->Control().CopyToClipboard();
}

void TEditHost::Paste(TVizodiViduWidget* active) {
  if (active) active->Control().PasteFromClipboard();
}
