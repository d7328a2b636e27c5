#pragma once
// What loading, saving and the clipboard (file_io.cpp, clipboard.cpp) keep: the save
// format, the file name, the clipboard and what a copy puts on it.
#include <cstdint>
#include <string>

#include "editor/transfer/clipboard.h"

enum TSaveFormat : uint8_t { sfTEXT, sfRTF, sfHTML, sfUNIX };
// ClipCopyFormats bits.
enum TClipCopyFormat : uint8_t { smTEXT = 1, smRTF = 2 };

struct TTransferState {
  TSaveFormat FSaveFormat = sfTEXT;
  std::string FFileName;  // the file last loaded or saved with smoTitleAsFilename; the print title
  TClipboard* FClipboard = nullptr;  // null: the process's own
  uint8_t FClipCopyFormats = smTEXT | smRTF;
  // The text last loaded or saved as a whole, kept only when it ends lines in a way a save
  // would change (own_line_ends.h); empty otherwise.
  std::string FOwnLineEnds;
};
