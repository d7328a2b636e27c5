/*
 * Hands freed heap memory back to the system through malloc_trim(0).
 */
#include "platform/free_memory.h"

#include <malloc.h>

void ReturnFreeMemory() { ::malloc_trim(0); }
