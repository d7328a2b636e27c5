#pragma once
// The POD viewer's Save: its runs as an RTF document (Arial; in UTF-8 a character beyond
// ASCII as RTF's \uN?, see rtf_escape.h), written to a temporary beside the target and
// renamed over it, so a failed save leaves the old file whole.
#include <string>

#include "ide/help/pod_document.h"

std::string PodToRtf(const TPodDocument& doc);
// Writes PodToRtf(DOC) to PATH; EFCreateError naming PATH when it cannot be written.
void SavePodRtf(const TPodDocument& doc, const std::string& path);
