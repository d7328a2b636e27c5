// Many commands against a module that writes "0" all the time: with both sides locking the
// control file and neither writing over a code the other has not seen, no command is lost
// (the fake IDE would wait in vain) and none is answered twice (an evaluation's answer
// would carry an earlier request's number).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "debugger/debug_session.h"

TEST(ProtocolStress, TenThousandCommandsAgainstAModuleSayingOutput) {
  TDebugSession s;
  std::string copy = s.MainCopy(
      "use strict;\n"
      "@ my $n = 0;\n"
      "while (!-e '{DEBUG}stop') {\n"
      "@   $n++;\n"
      "@   print \"$n\\n\" if $n % 1000 == 0;\n"
      "}\n");
  // QM2DB_CHECK=1: the module looks at the control file at every step call and writes "0"
  // each time it runs.
  s.Start(kCodeRun, copy, {}, {"QM2DB_CHECK=1"});
  const int rounds = 5000;
  long lastN = -1;
  int failures = 0;
  auto started = std::chrono::steady_clock::now();
  for (int round = 0; round < rounds && failures < 5; ++round) {
    if (round > 0) s.Send(kCodeRun);
    std::string at = s.Step(kCodeStepInto);  // a pause while "0" is being written
    if (at != "0-4" && at != "0-5" && !(round == 0 && at == "0-2")) {
      ADD_FAILURE() << "round " << round << ": step into answered " << at;
      ++failures;
      continue;
    }
    std::string seq = std::to_string(round);
    std::string result = s.Evaluate("\">seq=" + seq + "\r\n\".\">n=\".$n.\"\r\n\"");
    size_t n = result.find("\r\n>n=");
    if (result.rfind(">seq=" + seq + "\r\n", 0) != 0 || n == std::string::npos) {
      ADD_FAILURE() << "round " << round << ": the answer " << result;
      ++failures;
      continue;
    }
    long value = std::strtol(result.c_str() + n + 5, nullptr, 10);  // empty before "my $n = 0;"
    EXPECT_GE(value, lastN) << "round " << round;
    lastN = value;
  }
  WriteFileBytes(s.Folder() + "stop", "");
  s.Send(kCodeRun);
  EXPECT_EQ(s.Answer(), TModuleCode::Ended);
  EXPECT_EQ(s.Wait(), 0);
  EXPECT_EQ(s.Err(), "");
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  RecordProperty("seconds", std::to_string(took.count()));
  std::printf("%d rounds (%d commands \"5\" and \"2\") in %.1f s\n", rounds, 2 * rounds, took.count());
}
