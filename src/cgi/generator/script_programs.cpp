/*
 * Chooses the programs a generated script names, the perl for its "#!" line and the sendmail it
 * mails with, by what exists on this machine.
 */
#include "cgi/generator/script_programs.h"

#include <unistd.h>

#include <filesystem>

#include "platform/paths.h"

namespace {
bool Executable(const std::string& path) {
  std::error_code error;
  // The error_code overload turns a filesystem failure into false instead of an exception.
  return std::filesystem::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}
}  // namespace

std::string DefaultHeaderLine(std::string_view perl) {
  const std::string named(perl);
  return "#!" + (!named.empty() && Executable(named) ? named : FindPerl());
}

std::string DefaultMailProgram(const std::function<bool(const std::string&)>& exists) {
  // Debian's mail transfer agents install /usr/sbin/sendmail; older systems have the other.
  const char* const places[] = {"/usr/sbin/sendmail", "/usr/lib/sendmail"};
  for (const char* place : places)
    if (exists(place)) return place;
  // When neither place exists, the first is still returned.
  return places[0];
}

std::string DefaultMailProgram() {
  return DefaultMailProgram([](const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
  });
}
