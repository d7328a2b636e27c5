/*
 * Copies the choice and appends ".pl" when LastDotInFileName finds no dot: "run" becomes "run.pl",
 * "run.cgi" stays.
 */
#include "editwin/save_as_name.h"

#include "platform/paths.h"

std::string SaveAsFileName(std::string_view chosen) {
  std::string name(chosen);
  if (LastDotInFileName(name) == std::string::npos) name += ".pl";
  return name;
}
