/*
 * Checks that PodToRtf turns a fixed POD sample into exactly the bytes of a golden RTF file in the
 * source tree. It also checks three things about SavePodRtf: it writes that same output, its
 * exception names a target path that cannot be created, and an existing file stays whole when its
 * folder may not be written.
 */
#include "ide/help/pod_rtf.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/exceptions.h"
#include "support/temp_dir.h"

namespace {
std::string ReadAll(const std::string& path) { return ReadFileBytes(path); }

TPodDocument Sample() {
  // The text line holds a quote, braces, a backslash and a byte above 0x7F, so the golden file
  // pins how each of these is written.
  return PodFromLines({"=head1 NAME", "Quote's {braces} \\ and caf\xe9", "=head2 More", "=item B<x>", "", "=cut"});
}
}  // namespace

TEST(PodRtf, MatchesTheGoldenFile) {
  EXPECT_EQ(PodToRtf(Sample()), ReadAll(std::string(QM_SOURCE_DIR) + "/tests/ide/data/pod_sample.rtf"));
}

TEST(PodRtf, SaveReplacesTheFileAndAFailureKeepsTheOld) {
  TempDir dir;
  const std::string path = dir.file("pod.rtf");
  SavePodRtf(Sample(), path);
  EXPECT_EQ(ReadAll(path), PodToRtf(Sample()));
  // A target that cannot be made: the error names it.
  const std::string blocked = dir.write("plain", "x") + "/pod.rtf";
  try {
    SavePodRtf(Sample(), blocked);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find(blocked), std::string::npos) << e.Message();
  }
  // A folder that may not be written: the old file stays whole.
  ASSERT_EQ(chmod(dir.path().c_str(), 0500), 0);
  // Only checked where chmod really blocks writing; a process that still has write access after
  // 0500 skips the check.
  const bool mayWrite = access(dir.path().c_str(), W_OK) == 0;
  if (!mayWrite) {
    EXPECT_THROW(SavePodRtf(PodFromLines({"=head1 Other"}), path), Exception);
  }
  chmod(dir.path().c_str(), 0700);
  EXPECT_EQ(ReadAll(path), PodToRtf(Sample()));
}
