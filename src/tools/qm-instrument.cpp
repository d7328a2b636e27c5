// qm-instrument [--tab N] [--main-dir DIR] IN OUT
// Writes to OUT the text the instrumenter makes of the script IN as tab N (default 0): the
// run-copy rewrite, then the step calls. The run engine's prologue lines are not added.
// DIR is the installation folder whose debug folder the "use lib" lines get (default: the
// one the programs use, $XDG_DATA_HOME/quillmate/ or ~/.local/share/quillmate/).
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "base/perl_literal.h"
#include "debugger/perl/instrumenter.h"
#include "platform/atomic_file.h"
#include "platform/exceptions.h"
#include "platform/paths.h"
#include "platform/stream.h"

namespace {

int Usage() {
  std::cerr << "usage: qm-instrument [--tab N] [--main-dir DIR] IN OUT\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int tab = 0;
  std::string mainDir = DefaultInstallFolder();
  int i = 1;
  for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
    if (std::strcmp(argv[i], "--tab") == 0 && i + 1 < argc) {
      char* end = nullptr;
      long n = std::strtol(argv[++i], &end, 10);
      if (*end || n < 0 || n > 9) return Usage();
      tab = static_cast<int>(n);
    } else if (std::strcmp(argv[i], "--main-dir") == 0 && i + 1 < argc) {
      mainDir = InstallFolderFor(argv[++i]);
    } else {
      return Usage();
    }
  }
  if (argc - i != 2) return Usage();
  TFileContents in = ReadFileNow(argv[i]);
  if (in.State != TFileState::Read) {
    std::cerr << "qm-instrument: cannot read " << argv[i] << "\n";
    return 1;
  }
  std::string text = std::move(in.Bytes);
  TMailBlockNames mailNames;
  RewriteRunCopy(text, DebugUseLibLine(mainDir), mailNames);
  TStepCallOptions options;
  options.tab = tab;
  InsertStepCalls(text, options);
  try {
    ReplaceFileFrom(argv[i + 1], [&](TStream& out) { out.WriteBuffer(text); });
  } catch (const Exception&) {
    std::cerr << "qm-instrument: cannot write " << argv[i + 1] << "\n";
    return 1;
  }
  return 0;
}
