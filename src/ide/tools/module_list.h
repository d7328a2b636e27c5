#pragma once
// The rule of the module list window: the selection after a removal.

// The entry selected after entry REMOVED was taken out, leaving COUNT entries: the same
// index, or the first entry when that index is past the end; -1 when none remain.
int SelectionAfterRemove(int removed, int count);
