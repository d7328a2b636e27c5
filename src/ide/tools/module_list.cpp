/*
 * Chooses which module-list entry is selected after a removal.
 */
#include "ide/tools/module_list.h"

int SelectionAfterRemove(int removed, int count) {
  if (count <= 0) return -1;
  return removed < count ? removed : 0;
}
