#pragma once
// The rules of the module list window: the selection after a removal, and the open
// document a debug switch belongs to.
#include <string_view>

#include "ide/state/document_table.h"

// The entry selected after entry REMOVED was taken out, leaving COUNT entries: the same
// index, or the first entry when that index is past the end; -1 when none remain.
int SelectionAfterRemove(int removed, int count);

// The open document whose file is PATH (the same file, not merely the same text); nullptr
// when none is.
editor_rec* OpenDocumentOfPath(const TDocumentTable& documents, std::string_view path);

// Sets the debug switch of RECORD. The next run makes the tab's copy again with or without
// step calls: the run session keeps a copy only for the switch it was made with.
void SetDebugEnabled(editor_rec& record, bool enabled);
