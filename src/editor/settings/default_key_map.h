#pragma once
// The key map every new or reset editor setting starts from: the 48 commands named from the
// string table and bound to their usual keys (Ctrl+K and Ctrl+Q start the two-key pairs).
#include "editor/settings/key_map.h"

// Built on first use and kept until the program ends.
const TKeyboardActionController& DefaultKeyMap();
