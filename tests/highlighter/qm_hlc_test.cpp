// The qm-hlc command line: the highlighter compiler the build runs.
#include <gtest/gtest.h>

#include "highlighter/vizodi_vidu_parser.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace {
const std::string kTool = std::string(QM_BIN_DIR) + "/qm-hlc";
}

TEST(QmHlc, WritesTheParserProperty) {
  TempDir dir;
  dir.write("names.inc", "%%language name = 'TINY'\n");
  const std::string script = dir.write("tiny.hls", "#include <names.inc>\n%%words 'if' '[^a-z]' 14\n");
  TRunResult r = RunProcess({kTool, script, dir.file("tiny.bin")}, dir.path().string());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  TVizodiViduParser parser;
  TMemoryStream property(dir.read("tiny.bin"));
  parser.LoadFromForm(property);
  EXPECT_EQ(parser.Settings().LanguageName, "TINY");
  EXPECT_EQ(parser.Tables().Keywords->Words().size(), 1u);

  // As a C++ source for the programs.
  r = RunProcess({kTool, script, dir.file("tiny.cpp"), "TinyParser"}, dir.path().string());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string source = dir.read("tiny.cpp");
  EXPECT_NE(source.find("#include \"forms/stored_tables.h\""), std::string::npos);
  EXPECT_NE(source.find("std::string_view TinyParser()"), std::string::npos);
  EXPECT_NE(source.find(" 0x33, 0x00,"), std::string::npos);  // version 51
}

TEST(QmHlc, ReportsWhereAScriptFails) {
  TempDir dir;
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"%%language\n  name = 7\n", "bad.hls: ** ERROR near line 2, Column 10: String value expected\n"},
      {"%%language\n  indentstep = 30\n", "bad.hls: ** ERROR near line 3, Column 1: Range error, value outwith 0 .. 20\n"},
  };
  for (const Case& c : cases) {
    const std::string script = dir.write("bad.hls", c.script);
    TRunResult r = RunProcess({kTool, script, dir.file("out.bin")}, dir.path().string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, script.substr(0, script.size() - 7) + c.message);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.bin")));
  }
}

TEST(QmHlc, BadArgumentsAndFiles) {
  TempDir dir;
  EXPECT_EQ(RunProcess({kTool}, dir.path().string()).exitCode, 2);
  EXPECT_EQ(RunProcess({kTool, "a", "b", "c", "d"}, dir.path().string()).exitCode, 2);
  TRunResult missing = RunProcess({kTool, dir.file("none.hls"), dir.file("o")}, dir.path().string());
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
  const std::string script = dir.write("ok.hls", "%%language name = 'X'\n");
  TRunResult unwritable = RunProcess({kTool, script, dir.file("no/such/dir/o")}, dir.path().string());
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos);
}
