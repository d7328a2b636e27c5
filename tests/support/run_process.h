#pragma once
// Runs a program with its standard output and error captured; no shell is involved.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

struct TRunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs ARGS[0] (looked up on PATH) with ARGS; ENV entries "KEY=VALUE" are added to or
// replace the environment; standard input comes from STDIN_FILE (or /dev/null), standard
// output and error are captured through files in SCRATCH.
inline TRunResult RunProcess(const std::vector<std::string>& args, const std::string& scratch,
                             const std::vector<std::string>& env = {},
                             const std::string& stdinFile = "", const std::string& cwd = "") {
  static std::atomic<int> counter{0};
  const std::string tag = scratch + "/run" + std::to_string(counter++);
  const std::string outFile = tag + ".out", errFile = tag + ".err";
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) {
    std::string s = *e;
    bool replaced = false;
    for (const std::string& add : env)
      if (s.compare(0, add.find('=') + 1, add, 0, add.find('=') + 1) == 0) replaced = true;
    if (!replaced) envStrings.push_back(s);
  }
  envStrings.insert(envStrings.end(), env.begin(), env.end());
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : envStrings) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const std::string in = stdinFile.empty() ? "/dev/null" : stdinFile;
  // posix_spawn, not fork: forking a process under the address sanitizer is slow.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) pid = -1;
  TRunResult r;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid)
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = ReadFileBytes(outFile);
  r.err = ReadFileBytes(errFile);
  std::filesystem::remove(outFile);
  std::filesystem::remove(errFile);
  return r;
}
