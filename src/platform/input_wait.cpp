/*
 * Tells whether a process is blocked reading descriptor 0 by parsing the first line of
 * /proc/PID/syscall: the call number must be read or readv and the first argument "0x0".
 */
#include "platform/input_wait.h"

#include <sys/syscall.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

bool ReadsStandardInput(std::string_view line) {
  long number = -1;
  const char* end = line.data() + line.size();
  auto [next, error] = std::from_chars(line.data(), end, number);
  if (error != std::errc() || (number != SYS_read && number != SYS_readv)) return false;
  // The first argument, the descriptor, in hexadecimal: "0x0" is standard input.
  while (next != end && *next == ' ') ++next;
  return std::string_view(next, static_cast<size_t>(end - next)).substr(0, 4) == "0x0 ";
}

bool WaitsOnStandardInput(int64_t pid) {
  if (pid <= 0) return false;
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  if (!file) return false;
  std::string line;
  std::getline(file, line);
  // The added blank lets a line ending right after "0x0" still match the test "0x0 ".
  line += ' ';
  return ReadsStandardInput(line);
}
