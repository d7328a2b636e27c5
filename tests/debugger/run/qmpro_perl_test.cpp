// Execute and Time end to end: a timed copy made by the instrumenter calls the real qmpro
// at its two marks, and the settings file then holds the elapsed milliseconds.
#include <gtest/gtest.h>

#include "debugger/debug_session.h"
#include "platform/profile.h"

TEST(Qmpro, ATimedCopyLeavesTheElapsedTime) {
  TDebugSession s;
  std::string ini = s.Folder() + "quillmate2.ini";
  TProfileFile settings(ini);
  settings.WriteString("Settings", "lsttick", "0");
  settings.WriteString("Settings", "telapse", "0");

  std::string text =
      "use strict;\n"
      "my $x = 1;\n"                                // mark 1
      "select(undef, undef, undef, 0.3);\n"
      "$x++;\n"                                     // mark 2
      "print \"x=$x\\n\";\n";
  TStepCallOptions options;
  options.timedRun = true;
  options.timerMarks[0] = {0, 2};
  options.timerMarks[1] = {0, 4};
  options.timerProgram = std::string(QM_BIN_DIR) + "/qmpro";
  InsertStepCalls(text, options);
  ASSERT_EQ(text.find("qmstep88"), std::string::npos) << "a timed copy has no step calls";
  std::string copy = s.Folder() + "sqmdtest.cgi";
  WriteFileBytes(copy, "BEGIN {  $::hgqm_lno = 0 ; $::QUILLMATE=1; $::QMEVAL_H88 = 'QMEVAL88'; "
                       "require('" + s.Files().Module() + "'); QM2DB::qmstep88(0); \n}\n" + text);

  s.Start(kCodeRun, copy, {}, {"QUILLMATE_INI=" + ini});
  s.ExpectCleanEnd("x=2\n");
  int elapsed = settings.ReadInt("Settings", "telapse", 0);
  EXPECT_GE(elapsed, 300);
  EXPECT_LT(elapsed, 10000);
  EXPECT_EQ(settings.ReadString("Settings", "lsttick", "", 256), "0");
}
