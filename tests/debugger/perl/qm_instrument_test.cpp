// The qm-instrument command line.
#include <gtest/gtest.h>

#include <algorithm>

#include "debugger/perl_process.h"
#include "support/temp_dir.h"

namespace {
// Path of the built tool, taken from the QM_BIN_DIR build setting.
const std::string kTool = std::string(QM_BIN_DIR) + "/qm-instrument";
}

TEST(QmInstrument, WritesTheInstrumentedText) {
  TempDir dir;
  const std::string in = dir.write("a.pl", "use lib 'x';\nmy $x = $0;\nprint $x;\n");
  // --tab 3 tags the step calls with tab 3, and --main-dir /opt/qm makes the added library path
  // /opt/qm/debug. The use lib line gets no step call, the next two do, and $0 is renamed.
  TRunResult r = RunProcess({kTool, "--tab", "3", "--main-dir", "/opt/qm", in, dir.file("out.pl")},
                            dir.path().string());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(dir.read("out.pl"), "use lib 'x'; use lib '/opt/qm/debug' ; \n" + StepCallText(3, 2) +
                                    "my $x = $::qm_00;\n" + StepCallText(3, 3) + "print $x;\n");
}

TEST(QmInstrument, BadArgumentsAndFiles) {
  TempDir dir;
  const std::string in = dir.write("a.pl", "print 1;\n");
  // Usage errors end with 2: no arguments, a tab that is not a number, and a tab of 10, which is
  // rejected.
  EXPECT_EQ(RunProcess({kTool}, dir.path().string()).exitCode, 2);
  EXPECT_EQ(RunProcess({kTool, "--tab", "x", in, dir.file("o")}, dir.path().string()).exitCode, 2);
  EXPECT_EQ(RunProcess({kTool, "--tab", "10", in, dir.file("o")}, dir.path().string()).exitCode, 2);
  TRunResult missing = RunProcess({kTool, dir.file("none.pl"), dir.file("o")}, dir.path().string());
  // File errors end with 1 and name the problem on standard error.
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
  TRunResult unwritable =
      RunProcess({kTool, in, dir.file("no/such/dir/o")}, dir.path().string());
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos);
}

TEST(QmInstrument, BinaryInputStillGivesACopy) {
  TempDir dir;
  // The literal is split after \x7f so the following E is not read as another hex digit; the
  // explicit length keeps the embedded NULs.
  std::string binary("\x7f" "ELF\0\0\"'q{<<EOF\n=head1\n", 22);
  for (int i = 0; i < 20000; ++i) binary += static_cast<char>((i * 2654435761u) >> 24);
  const std::string in = dir.write("bin.pl", binary);
  // Unreadable text must not stop the tool: it exits 0 and writes a non-empty copy with the same
  // newline count.
  TRunResult r = RunProcess({kTool, in, dir.file("out.pl")}, dir.path().string());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string out = dir.read("out.pl");
  EXPECT_FALSE(out.empty());
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), std::count(binary.begin(), binary.end(), '\n'));
}
