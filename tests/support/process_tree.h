#pragma once
// What a started program left behind, read from /proc: the processes below it and the TCP
// sockets they listen on.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace process_tree_detail {
// The text of a file of /proc; what was read before the process went (reading a file of a
// process that ends meanwhile fails with ESRCH, which a std::ifstream raises as an exception).
inline std::string ReadProcFile(const std::string& path) {
  std::string text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

// Fields 3 (state) and 4 (parent) of /proc/PID/stat; '?' and -1 when the process is gone.
struct TStat {
  int parent = -1;
  char state = '?';
};
inline TStat ReadStat(int pid) {
  const std::string text = ReadProcFile("/proc/" + std::to_string(pid) + "/stat");
  TStat s;
  // The command name may hold blanks and parentheses: the fields start after the last ')'.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return s;
  std::istringstream rest(text.substr(close + 1));
  rest >> s.state >> s.parent;
  return s;
}

inline std::vector<int> AllPids() {
  std::vector<int> pids;
  if (DIR* d = opendir("/proc")) {
    while (dirent* e = readdir(d))
      if (int pid = std::atoi(e->d_name); pid > 0) pids.push_back(pid);
    closedir(d);
  }
  return pids;
}

// The inodes of the TCP sockets in LISTEN state (0A) of /proc/PID/net/tcp and tcp6, which
// show the network namespace of PID.
inline std::set<unsigned long> ListeningInodes(int pid) {
  std::set<unsigned long> inodes;
  for (const char* table : {"tcp", "tcp6"}) {
    std::istringstream in(ReadProcFile("/proc/" + std::to_string(pid) + "/net/" + table));
    std::string line;
    std::getline(in, line);  // the heading
    while (std::getline(in, line)) {
      std::istringstream f(line);
      std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
      unsigned long inode = 0;
      f >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
      if (state == "0A") inodes.insert(inode);
    }
  }
  return inodes;
}

// The inodes of the sockets PID holds open ("socket:[N]" links in /proc/PID/fd).
inline std::set<unsigned long> SocketInodes(int pid) {
  std::set<unsigned long> inodes;
  const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
  DIR* d = opendir(folder.c_str());
  if (!d) return inodes;
  while (dirent* e = readdir(d)) {
    char target[128] = {};
    ssize_t n = readlink((folder + "/" + e->d_name).c_str(), target, sizeof target - 1);
    unsigned long inode = 0;
    if (n > 0 && std::sscanf(target, "socket:[%lu]", &inode) == 1) inodes.insert(inode);
  }
  closedir(d);
  return inodes;
}
}  // namespace process_tree_detail

// ROOT and every living process below it.
inline std::vector<int> ProcessTree(int root) {
  using namespace process_tree_detail;
  std::vector<int> tree;
  if (root <= 0 || ReadStat(root).state == '?') return tree;
  tree.push_back(root);
  std::vector<std::pair<int, int>> parents;  // pid, parent
  for (int pid : AllPids()) parents.emplace_back(pid, ReadStat(pid).parent);
  for (size_t i = 0; i < tree.size(); ++i)
    for (const auto& [pid, parent] : parents)
      if (parent == tree[i]) tree.push_back(pid);
  return tree;
}

// PID still runs (neither gone nor a zombie waiting to be reaped).
inline bool ProcessRuns(int pid) {
  const char state = process_tree_detail::ReadStat(pid).state;
  return state != '?' && state != 'Z';
}

// "pid N: inode M" for each TCP socket in LISTEN state that one of PIDS holds open.
inline std::vector<std::string> ListeningTcpSockets(const std::vector<int>& pids) {
  using namespace process_tree_detail;
  std::vector<std::string> found;
  for (int pid : pids) {
    const std::set<unsigned long> listening = ListeningInodes(pid);
    for (unsigned long inode : SocketInodes(pid))
      if (listening.count(inode)) found.push_back("pid " + std::to_string(pid) + ": inode " + std::to_string(inode));
  }
  return found;
}
