#pragma once
// Runs a benchmark program in a process of its own (so that what one run leaves in memory
// does not count in the next) and reads what it printed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

// Runs PROGRAM with ARGS; OUTPUT receives what it wrote to its standard output. False when it
// could not be started or did not exit with status 0.
inline bool RunChild(const std::string& program, const std::vector<std::string>& args, std::string& output) {
  namespace fs = std::filesystem;
  const std::string out = (fs::temp_directory_path() / ("bench_child_" + std::to_string(getpid()) + ".out")).string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const bool spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  const bool ok = spawned && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::ifstream in(out, std::ios::binary);
  output.assign(std::istreambuf_iterator<char>(in), {});
  in.close();
  fs::remove(out);
  return ok;
}
