// Request items evaluated by the real perl the way the debugger module does: one string
// eval of the whole text, in a scope with the script's variables, printing to
// $::QMEVAL_H88 what dumps print and the value otherwise.
#include <gtest/gtest.h>

#include "debugger/inspect/debug_value.h"
#include "debugger/inspect/eval_request.h"
#include "debugger/inspect/watch_list.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace {

// Runs SCRIPT (which sets the variables), then REQUEST as the module would.
std::string Evaluate(const std::string& script, const std::string& request) {
  // Each call gets its own directory, so one evaluation's request file and script never meet
  // another's.
  TempDir dir;
  // The wrapper follows SCRIPT in the same file, so SCRIPT's my variables are in scope for the
  // string eval. Dumps go to an in-memory handle stored in $::QMEVAL_H88. The request runs in list
  // context with strict and warnings off and warning output silenced. Undef items count as empty,
  // and $@ is appended so a failure shows its message. Captured dump text wins over the value
  // whenever there is any.
  std::string wrapper = script +
                        "\nour $QMEVAL_H88; my $qm_capture = ''; open(my $qm_fh, '>', \\$qm_capture); "
                        "$::QMEVAL_H88 = $qm_fh;\n"
                        "my $qm_value = join '', map { defined $_ ? $_ : '' } "
                        "(eval { no strict; no warnings; local $SIG{__WARN__} = sub {}; [eval($::qm_req)] } || [])->@*;\n"
                        "$qm_value .= $@; close $qm_fh;\n"
                        "binmode STDOUT; print $qm_capture ne '' ? $qm_capture : $qm_value;\n";
  // The request travels as a file read raw in one slurp, so its bytes reach perl without being
  // quoted into the script.
  std::string file = dir.write("request.txt", request);
  std::string pl = dir.write("t.pl", "open(my $r, '<', '" + file + "') or die; binmode $r; "
                                     "$::qm_req = do { local $/; <$r> };\n" + wrapper);
  // Only standard output is returned; anything perl writes to standard error is not part of the
  // answer.
  return RunProcess({"perl", pl}, dir.path().string()).out;
}

std::string Value(const std::string& answer, const std::string& name) {
  std::string found;
  if (!FindDebugValue(name, answer, lmEvaluation, true, found)) return "<none>";
  return found.substr(found.find('=') + 1);
}

// These are lexicals plus one package variable; the cmd entry holds command text that must come
// back as a plain string.
const char* kScript =
    "my $x = 5; my %h = (k => 'hello world', 'a@b' => 'at', cmd => 'system(\"touch /tmp/qm_never\")');\n"
    "my @list = (1, 'two', 3); my $s = 'banana'; our $t = \"a\\nb\";\n";

}  // namespace

TEST(EvalRequestPerl, EachExpressionIsCompiledApart) {
  struct {
    std::string expr;
    std::string value;  // what its record shows; a prefix ending in "*" matches the start
  } cases[] = {
      {"$x", "5"},
      {"$h{'k'}", "hello world"},
      {"$h{\"k\"}", "hello world"},
      {"$h{'a@b'}", "at"},
      {"$h{cmd}", "system(\"touch /tmp/qm_never\")"},
      {"$x == 5", "1"},
      {"$s =~ /a/", "1"},
      {"$list[", "syntax error*"},
      {"die \"boom\\n\"", "boom\n"},
      {"$t", "a\nb"},
      {"\"q\\0z\"", std::string("q\0z", 3)},
  };
  // Every expression becomes its own item, named hgqm_sw plus its index. All items go in one
  // request, and their records are looked up with a leading '$'.
  std::vector<std::string> items;
  for (size_t i = 0; i < std::size(cases); ++i) items.push_back(EvalItem("hgqm_sw" + std::to_string(i), cases[i].expr));
  std::string answer = Evaluate(kScript, JoinItems(items));
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string got = Value(answer, "$hgqm_sw" + std::to_string(i));
    const std::string& want = cases[i].value;
    // A trailing '*' compares only the prefix before it: for "syntax error*" that is the first 12
    // bytes, so the rest of perl's message is not compared.
    if (!want.empty() && want.back() == '*')
      EXPECT_EQ(got.substr(0, want.size() - 1), want.substr(0, want.size() - 1)) << cases[i].expr;
    else
      EXPECT_EQ(got, want) << cases[i].expr;
  }
}

// Record names that carry quotes and '@' must come back matchable under the same text.
TEST(EvalRequestPerl, RecordNamesAreEscaped) {
  std::string answer = Evaluate(kScript, JoinItems({EvalItem("h{\"k\"}", "$h{\"k\"}"), EvalItem("h{'a@b'}", "$h{'a@b'}")}));
  EXPECT_EQ(Value(answer, "$h{\"k\"}"), "hello world");
  EXPECT_EQ(Value(answer, "$h{'a@b'}"), "at");
}

TEST(EvalRequestPerl, Dumps) {
  // Dump output comes from the captured handle: arrays give index and value per line, hashes give
  // quoted keys in sorted order.
  EXPECT_EQ(Evaluate(kScript, DumpItem("@list")), "[0]: 1\n[1]: two\n[2]: 3\n");
  EXPECT_EQ(Evaluate(kScript, DumpItem("%h")),
            "{'a@b'}: at\n{'cmd'}: system(\"touch /tmp/qm_never\")\n{'k'}: hello world\n");
  // DumperItem of a reference prints a $VAR1 assignment; only its opening is checked.
  EXPECT_NE(Evaluate(kScript, DumperItem("\\@list")).find("$VAR1 = [\n"), std::string::npos);
}

TEST(EvalRequestPerl, AssignmentsArriveExactly) {
  // Quotes, a backslash and sigils must be stored literally, neither interpolated nor escaped
  // twice. Reading $s back in the same request proves it.
  for (std::string value : {"it's", "a\\b", "\"q\"", "@x", "$x"}) {
    std::string answer = Evaluate(kScript, JoinItems({AssignItem("$s", value), EvalItem("hgqm_eval", "$s")}));
    // The answer must begin with the done record, whose length this check takes as 13 bytes.
    EXPECT_EQ(answer.substr(0, 13), kAssignDoneRecord) << value;
    EXPECT_EQ(Value(answer, "$hgqm_eval"), value);
  }
  // A constant cannot be assigned: no done record appears, and perl's own error text is passed
  // through.
  std::string refused = Evaluate("use constant PI => 3;\n" + std::string(kScript), AssignItem("PI", "4"));
  EXPECT_EQ(refused.find(kAssignDoneRecord), std::string::npos);
  EXPECT_NE(refused.find("Can't modify constant item"), std::string::npos) << refused;
}

TEST(EvalRequestPerl, StandardVariablesArePlain) {
  TWatchList std("hgqm_w", true);
  std.SetExpressions(StandardVariables());
  // The script sets $_ and leaves a match behind, so the request, running after it, sees 'ab',
  // 'x', 'y' and the groups.
  std::string answer = Evaluate("$_ = \"one\\ntwo\"; 'xaby' =~ /(a)(b)/;", JoinItems(std.RequestItems(true)));
  std.Refresh(answer);
  // Refresh parses the answer into the items; values appear quoted, with a newline shown as \n.
  EXPECT_EQ(std.Item(0).Text(), "$_=\"one\\ntwo\"");
  EXPECT_EQ(std.Item(1).Text(), "$&=\"ab\"");
  EXPECT_EQ(std.Item(2).Text(), "$`=\"x\"");
  EXPECT_EQ(std.Item(3).Text(), "$'=\"y\"");
  EXPECT_EQ(std.Item(5).Text(), "$2=\"b\"");
}
