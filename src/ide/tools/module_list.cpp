#include "ide/tools/module_list.h"

#include "platform/paths.h"

int SelectionAfterRemove(int removed, int count) {
  if (count <= 0) return -1;
  return removed < count ? removed : 0;
}

editor_rec* OpenDocumentOfPath(const TDocumentTable& documents, std::string_view path) {
  if (path.empty()) return nullptr;
  for (int i = 0; i < documents.DocumentCount(); ++i) {
    editor_rec* rec = documents.Record(i);
    if (rec && !rec->path.empty() && SameFileName(rec->path, path)) return rec;
  }
  return nullptr;
}

void SetDebugEnabled(editor_rec& record, bool enabled) {
  record.debugEnabled = enabled ? 1 : 0;
}
