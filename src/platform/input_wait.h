#pragma once
// Whether a process sits in a read of its standard input: a script that waits for a line
// typed by the user. Read from /proc, so it costs no signal and no ptrace stop; a process
// that has gone, or a kernel that does not say, counts as not waiting.
#include <cstdint>
#include <string_view>

bool WaitsOnStandardInput(int64_t pid);

// The same test on the text of /proc/PID/syscall: the system call's number and arguments, or
// "running".
bool ReadsStandardInput(std::string_view syscallLine);
