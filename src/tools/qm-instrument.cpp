// qm-instrument [--tab N] [--main-dir DIR] IN OUT
// Writes to OUT the text the instrumenter makes of the script IN as tab N (default 0): the
// run-copy rewrite, then the step calls. The run engine's prologue lines are not added.
// DIR is the installation folder whose debug folder the "use lib" lines get (default: the
// one the programs use, $XDG_DATA_HOME/quillmate/ or ~/.local/share/quillmate/).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "debugger/instrumenter.h"

namespace {

int Usage() {
  std::cerr << "usage: qm-instrument [--tab N] [--main-dir DIR] IN OUT\n";
  return 2;
}

std::string DefaultMainDir() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
    return std::string(data) + "/quillmate/";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.local/share/quillmate/";
}

std::string PerlSingleQuoted(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\' || c == '\'') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int tab = 0;
  std::string mainDir = DefaultMainDir();
  int i = 1;
  for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
    if (std::strcmp(argv[i], "--tab") == 0 && i + 1 < argc) {
      char* end = nullptr;
      long n = std::strtol(argv[++i], &end, 10);
      if (*end || n < 0 || n > 9) return Usage();
      tab = static_cast<int>(n);
    } else if (std::strcmp(argv[i], "--main-dir") == 0 && i + 1 < argc) {
      mainDir = argv[++i];
      if (mainDir.empty() || mainDir.back() != '/') mainDir += '/';
    } else {
      return Usage();
    }
  }
  if (argc - i != 2) return Usage();
  std::ifstream in(argv[i], std::ios::binary);
  if (!in) {
    std::cerr << "qm-instrument: cannot read " << argv[i] << "\n";
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TMailBlockNames mailNames;
  RewriteRunCopy(text, "use lib '" + PerlSingleQuoted(mainDir) + "debug' ; ", mailNames);
  TStepCallOptions options;
  options.tab = tab;
  InsertStepCalls(text, options);
  const std::string outPath = argv[i + 1];
  const std::string tmp = outPath + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) {
      std::cerr << "qm-instrument: cannot write " << outPath << "\n";
      std::remove(tmp.c_str());
      return 1;
    }
  }
  if (std::rename(tmp.c_str(), outPath.c_str()) != 0) {
    std::cerr << "qm-instrument: cannot write " << outPath << "\n";
    std::remove(tmp.c_str());
    return 1;
  }
  return 0;
}
