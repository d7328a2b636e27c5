#pragma once
// Runs a program (perl) for a test with a clean environment, the given standard input, and
// its output and errors captured.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/paths.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Starts the program and returns at once; FinishProgram waits for it. ENV holds "NAME=value"
// entries; PATH is always set. The files live in DIR, named after TAG.
inline pid_t StartProgram(const std::vector<std::string>& argv, std::vector<std::string> env, const std::string& input,
                          const TempDir& dir, const std::string& tag = ".run") {
  std::string inPath = dir.write(tag + "-in", input);
  std::string outPath = dir.file(tag + "-out");
  std::string errPath = dir.file(tag + "-err");
  env.push_back("PATH=/usr/local/bin:/usr/bin:/bin");
  std::vector<char*> args, vars;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& v : env) vars.push_back(const_cast<char*>(v.c_str()));
  vars.push_back(nullptr);
  pid_t pid = StartChild([&] {
    int in = open(inPath.c_str(), O_RDONLY);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) return 126;
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execve(args[0], args.data(), vars.data());
    return 127;
  });
  return pid;
}

inline ProgramRun FinishProgram(pid_t pid, const TempDir& dir, const std::string& tag = ".run") {
  ProgramRun run;
  run.exitCode = pid > 0 ? WaitChild(pid) : -1;
  run.out = dir.read(tag + "-out");
  run.err = dir.read(tag + "-err");
  return run;
}

inline ProgramRun RunProgram(const std::vector<std::string>& argv, std::vector<std::string> env,
                             const std::string& input, const TempDir& dir) {
  return FinishProgram(StartProgram(argv, std::move(env), input, dir), dir);
}

inline const std::string& PerlPath() {
  static const std::string path = FindPerl();
  return path;
}
