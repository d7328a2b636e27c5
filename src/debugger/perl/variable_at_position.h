#pragma once
// The variable name at a text position, for watches, evaluation and value hints.
#include <cstddef>
#include <string>
#include <string_view>

enum TVariableKind : int {
  vkNone = 0,       // no variable at the position
  vkScalar = 1,     // a plain scalar such as $total
  vkSubscript = 2,  // a subscripted element such as $list[3] or $h{'key'}
};

// Looks for the variable around POS in TEXT. On success NAME holds the variable text (at
// most 299 characters) and POS its start. ARRAYS_AND_HASHES also accepts "@" and "%" as
// sigils. A name that runs to the end of TEXT is not found.
int GetVariableAtPosition(std::string_view text, size_t& pos, std::string& name,
                          bool arraysAndHashes = false);
