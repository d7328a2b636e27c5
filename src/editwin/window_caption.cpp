/*
 * Builds titles from a path's file name and cuts a caption before its first "-": "a.pl - QM" gives
 * "a.pl " with its space.
 */
#include "editwin/window_caption.h"

#include "platform/paths.h"

std::string EditWindowCaption(std::string_view path) {
  return ExtractFileName(path) + " - " + kEditWindowCaption;
}

std::string EditWindowAppTitle(std::string_view path) { return ExtractFileName(path) + " - QM"; }

std::string CaptionBeforeDash(std::string_view caption) {
  return std::string(caption.substr(0, caption.find('-')));
}
