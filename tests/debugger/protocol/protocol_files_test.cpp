/*
 * Checks the debug protocol's file handling: the file names formed from a debug folder, whole-file
 * replacement of a written file, reads that are bounded or whole, and the reset done before a run
 * first shows. TProtocolFiles only forms paths. WriteProtocolFile, WriteRequestFile,
 * ReadProtocolFile and ResetProtocolFiles take those paths and touch the disk. The reset leaves
 * the control file alone; the other three files are set to "-1".
 */
#include "debugger/protocol/protocol_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

// The folder is given both without and with a trailing slash, and each path gets exactly one slash
// between folder and name.
TEST(ProtocolFiles, NamesInTheDebugFolder) {
  TProtocolFiles files("/q/debug");
  EXPECT_EQ(files.Folder(), "/q/debug/");
  EXPECT_EQ(files.Control(), "/q/debug/qmcntr.qmt");
  EXPECT_EQ(files.Position(), "/q/debug/qmpos.qmt");
  EXPECT_EQ(files.Breakpoints(), "/q/debug/qmbrks.qmt");
  EXPECT_EQ(files.Request(), "/q/debug/qmevali.qmt");
  EXPECT_EQ(files.Result(), "/q/debug/qmevalo.qmt");
  EXPECT_EQ(files.Output(), "/q/debug/qm_out.qmt");
  EXPECT_EQ(files.Errors(), "/q/debug/qm_err.qmt");
  EXPECT_EQ(files.Module(), "/q/debug/QM2DB.pm");
  EXPECT_EQ(TProtocolFiles("/q/debug/").Control(), "/q/debug/qmcntr.qmt");
}

TEST(ProtocolFiles, WholeFilesAreReplacedNotRewritten) {
  TempDir dir;
  TProtocolFiles files(dir.path().string());
  std::string old = dir.write("qmbrks.qmt", "0-12 ;,;0-20  >$x > 3;,;1-4 and a longer old tail");
  struct stat before {}, after {};
  stat(old.c_str(), &before);
  ASSERT_TRUE(WriteProtocolFile(files.Breakpoints(), "0-12 "));
  stat(old.c_str(), &after);
  EXPECT_EQ(dir.read("qmbrks.qmt"), "0-12 ");
  // A differing inode shows the text went to a new file that was renamed over the old one, not
  // written into the old file.
  EXPECT_NE(before.st_ino, after.st_ino) << "a reader holding the old file still reads it whole";
  // The hidden temporary name next to the target must be gone once a write succeeds.
  EXPECT_FALSE(std::filesystem::exists(dir.file(".qmbrks.qmt.tmp")));
  // A missing parent folder makes the write fail; no folders are created for it.
  EXPECT_FALSE(WriteProtocolFile(dir.file("no/such/folder/qmbrks.qmt"), "x"));

  ASSERT_TRUE(WriteRequestFile(files, "\">hgqm_eval=\".$x.\"\r\n\""));
  // WriteRequestFile stores the text unchanged and appends one 0x1A byte after it.
  EXPECT_EQ(dir.read("qmevali.qmt"), "\">hgqm_eval=\".$x.\"\r\n\"\x1A");
}

TEST(ProtocolFiles, ReadsWholeOrCut) {
  TempDir dir;
  TProtocolFiles files(dir.path().string());
  EXPECT_FALSE(ReadProtocolFile(files.Position()).has_value());
  // A folder that exists is still refused, just like a missing file.
  EXPECT_FALSE(ReadProtocolFile(dir.path().string()).has_value()) << "a folder is no file";
  std::string big(100000, 'x');
  dir.write("qmpos.qmt", ">hgqm_lno=0-12\r\n" + big);
  // With a bound, at most kPositionReadSize bytes come back. Without one, the whole file comes
  // back: 100000 bytes plus the 16 of ">hgqm_lno=0-12\r\n".
  EXPECT_EQ(ReadProtocolFile(files.Position(), kPositionReadSize)->size(), kPositionReadSize);
  EXPECT_EQ(ReadProtocolFile(files.Position())->size(), big.size() + 16);
  dir.write("qmevalo.qmt", "");
  // An empty file gives an empty string, not the no-value result a missing file gives.
  EXPECT_EQ(ReadProtocolFile(files.Result()), std::string());
}

TEST(ProtocolFiles, FirstShowLeavesNothingFromAnEarlierStart) {
  TempDir dir;
  TProtocolFiles files(dir.path().string());
  ASSERT_TRUE(ResetProtocolFiles(files));  // nothing there yet: all three are created
  for (const char* name : {"qmevali.qmt", "qmpos.qmt", "qmevalo.qmt"}) EXPECT_EQ(dir.read(name), "-1") << name;
  EXPECT_FALSE(std::filesystem::exists(dir.file("qmcntr.qmt"))) << "the run's writer resets the control file";

  dir.write("qmcntr.qmt", "3 >0-12");
  dir.write("qmevali.qmt", "$x\x1A");
  dir.write("qmpos.qmt", ">hgqm_lno=0-12\r\n");
  dir.write("qmevalo.qmt", ">hgqm_eval=5\r\n");
  ASSERT_TRUE(ResetProtocolFiles(files));
  EXPECT_EQ(dir.read("qmcntr.qmt"), "3 >0-12");
  // The old request "$x\x1A" has three bytes; writing "-1" over the first two without truncating
  // leaves "-1\x1A".
  EXPECT_EQ(dir.read("qmevali.qmt"), "-1\x1A") << "written in place";
  EXPECT_EQ(dir.read("qmpos.qmt"), "-1") << "created afresh";
  EXPECT_EQ(dir.read("qmevalo.qmt"), "-1") << "created afresh";
}
