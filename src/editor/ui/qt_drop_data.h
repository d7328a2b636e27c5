#pragma once
// What a Qt drag carries, as the editor control takes it, and the data of its own drags.
#include "editor/input/drag_drop.h"

class QMimeData;

// The data of MIME: HTML and plain text in the program's encoding; local files (URLs) as file names
// spelled as the system spells them. A drag of files offers only the files, as the desktop's
// file drops do.
TDropData DropDataFromMime(const QMimeData& mime);
// The data of a drag of the control's selection TEXT: plain text.
QMimeData* MimeFromSelection(const std::string& text);
