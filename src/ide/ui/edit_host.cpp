#include "ide/ui/edit_host.h"

#include "editor/ui/vizodi_vidu_widget.h"

void TEditHost::Cut() {
  if (TVizodiViduWidget* editor = ActiveEditor()) editor->Control().CutToClipboard();
}

void TEditHost::Copy() {
  if (TVizodiViduWidget* editor = ActiveEditor()) editor->Control().CopyToClipboard();
}

void TEditHost::Paste() {
  if (TVizodiViduWidget* editor = ActiveEditor()) editor->Control().PasteFromClipboard();
}
