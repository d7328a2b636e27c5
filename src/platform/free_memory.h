#pragma once
// Gives the memory the program freed back to the system, so that a pane emptied after a long
// run shows in the program's resident size, not only in its allocator's free lists.
void ReturnFreeMemory();
