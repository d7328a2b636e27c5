/*
 * Joins the arguments with one blank between neighbours: {"My", "file.pl"} gives "My file.pl".
 */
#include "editwin/command_line.h"

std::string CommandLinePath(const std::vector<std::string>& arguments) {
  std::string path;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) path += ' ';
    path += arguments[i];
  }
  return path;
}
