// Run copies under the real perl: the mended faults, small scripts that must behave the
// same instrumented, and the Perl library and programs that come with perl.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <set>

#include "debugger/perl/instrumenter.h"
#include "debugger/perl_process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Runs SCRIPT plain and as its run copy; both must give the same output, errors and exit code.
void ExpectSameRun(const std::string& name, const std::string& script) {
  TempDir dir;
  const std::string module = dir.write("QM2DB.pm", StandInModule());
  const std::string plain = dir.write("plain.pl", script);
  const std::string copy = dir.write("copy.pl", RunCopy(script, module));
  TRunResult a = RunProcess({"perl", plain}, dir.path().string());
  // The copy gets QM_SCRIPT set to the plain script's path. The mail test below shows that $0 in a
  // copy reads that value, so output that prints $0 stays equal.
  TRunResult b = RunProcess({"perl", copy}, dir.path().string(), {"QM_SCRIPT=" + plain});
  // The plain run must succeed, so equal results mean the same working behaviour rather than two
  // failures.
  EXPECT_EQ(a.exitCode, 0) << name << "\n" << a.err;
  EXPECT_EQ(b.exitCode, a.exitCode) << name << "\n" << b.err << "\ncopy:\n" << ReadFileBytes(copy);
  EXPECT_EQ(b.out, a.out) << name;
  EXPECT_EQ(b.err, a.err) << name;
  // An uninstrumented copy would also run the same, so step calls must be present.
  EXPECT_NE(ReadFileBytes(copy).find("hgqm_lno"), std::string::npos) << name;
}

}  // namespace

TEST(RunCopyPerl, DataAndEndAreNotInstrumented) {
  // Lines after __DATA__ or __END__ are read back as data; a step call there would show up in the
  // printed text.
  ExpectSameRun("__DATA__",
                "my @lines = <DATA>;\nprint \"got $_\" for @lines;\n__DATA__\nfoo();\n$x = 1;\n");
  ExpectSameRun("__END__", "print <DATA>;\n__END__\nfoo();\nbar();\n");
}

TEST(RunCopyPerl, HereDocumentsAnywhere) {
  // This covers a handle before <<, indented <<~, two here-documents on one line, quoted and
  // spaced terminators, and here-documents inside a hash and a call. It also has a bit shift that
  // is no here-document. A call placed in a body or before a terminator would change the output or
  // the parse.
  ExpectSameRun("here-documents",
                "use strict; use warnings;\n"
                "my $fh = \\*STDOUT;\n"
                "print $fh <<X;\nfh: print 1;\nX\n"
                "sub f { return <<~Y;\n    indented: f();\n      more;\n    Y\n}\n"
                "sub g { return \"[\" . join('|', @_) . \"]\\n\" }\n"
                "print f();\n"
                "print g(<<A, <<'B');\none;\nA\ntwo $x;\nB\n"
                "my %h = (k => <<C);\nhash;\nC\n"
                "print $h{k}, <<\"D\" . \"tail\\n\";\nquoted; @{[ 1 + 1 ]}\nD\n"
                "print STDOUT << \"E\";\nspaced;\nE\n"
                "my $s = 1 << 3; print \"$s\\n\";\n");
}

TEST(RunCopyPerl, ContinuationLines) {
  // Statements here go on over several lines, so a step call before a line starting with ||, ?, :,
  // //, or or a modifier, or one inside a list, would break the parse. Labels, elsif and else
  // chains, do-while, chained sort/map/grep blocks and eval-or-do are covered too.
  ExpectSameRun("continuations",
                "use strict; use warnings;\n"
                "my %h = (a => 0, b => 2);\n"
                "my $x = $h{a}\n  || 'default';\n"
                "my $y = $h{b}\n  ? 'yes'\n  : 'no';\n"
                "my $z = $h{b}\n  && $h{a}\n  // 'undef';\n"
                "my $w = $h{c}\n  // 'none';\n"
                "my $v = { list => [1, 2] }->{list}\n  or die;\n"
                "my %m = (\n  one => { x => 1 },\n  two => scalar(@$v),\n  three => sub {\n"
                "    return 3;\n  },\n);\n"
                "my @l = (\n  { k => 1 },\n  $m{three}->(),\n);\n"
                "print \"$x $y $z $w @$v $m{two} \", $l[1], \"\\n\";\n"
                "print \"mod\\n\"\n  if $x;\n"
                "LINE:\nfor my $i (1 .. 3) {\n  next LINE if $i == 2;\n  print \"i=$i\\n\";\n}\n"
                "if ($x eq 'no') {\n  print \"a\\n\";\n}\nelsif ($y) {\n  print \"b\\n\";\n}\n"
                "else {\n  print \"c\\n\";\n}\n"
                "my $n = 0;\ndo {\n  $n++;\n}\n  while ($n < 3);\nprint \"n=$n\\n\";\n"
                "my @s = sort {\n  $b <=> $a\n} map {\n  $_ * 2\n} grep {\n  $_ > 1\n} 1 .. 4;\n"
                "print \"@s\\n\";\n"
                "my $r = eval {\n  die \"oops\\n\";\n  1;\n} or do {\n  print \"caught $@\";\n};\n");
}

TEST(RunCopyPerl, RegexDivisionAndQuotes) {
  // Division versus a pattern after a value, substitutions over lines, tr, qw with ';' inside, s,
  // y and q as hash keys, the -s file test, a format block and pod must all be read as perl reads
  // them.
  ExpectSameRun("quotes",
                "my ($a, $b) = (10, 4);\nmy $q = $a / $b; my $r = $a\n  / 2;\n"
                "my $t = 'x;y';\n(my $u = $t) =~ s{;}\n  {-}g;\n"
                "$t =~ tr/;/,/;\nmy @w = qw(\n  a;\n  b\n);\n"
                "my %k = (s => 1, y => 2, q => 3);\nmy $sum = $k{s} + $k{y} + $k{q};\n"
                "print \"$q $r $u $t @w $sum\\n\";\n"
                "print 'usage: ', ($0 =~ m{([^/]+)$})[0], \"\\n\";\n"
                "print \"size \", -s $0 ? \"ok\" : \"no\", \"\\n\";\n"
                "format STDOUT =\n@<<<< @>>>>\n$a, $b\n.\nwrite;\n"
                "\n=pod\n\nprint \"not code\\n\";\n\n=cut\n\nprint \"end\\n\";\n");
}

// Opening and printing to MAIL, with and without parentheses, under strict, in a package.
TEST(RunCopyPerl, MailHandleRewrite) {
  const std::string script =
      "package Shop::Mailer;\n"
      "use v5.36;\n"
      "no warnings 'once';\n"
      "my $prog = '/nonexistent/sendmail';\n"
      "open(MAIL, \"|$prog -t\") || die \"cannot open mail\";\n"
      "print MAIL \"To: a\\@b.example\\n\";\n"
      "close(MAIL);\n"
      "open MAIL, \"|$prog -t\" or die \"cannot open mail\";\n"
      "print MAIL <<EOM;\nBody from $0\nEOM\n"
      "printf MAIL \"%d items\\n\", 3;\n"
      "print(MAIL \"x\", \"y\\n\") if 1;\n"
      "close MAIL;\n"
      "print \"done\\n\";\n";
  TempDir dir;
  const std::string module = dir.write("QM2DB.pm", StandInModule());
  const std::string copy = dir.write("copy.pl", RunCopy(script, module));
  // The here-document's $0 prints the QM_SCRIPT value.
  TRunResult r = RunProcess({"perl", copy}, dir.path().string(), {"QM_SCRIPT=/srv/shop.cgi"});
  EXPECT_EQ(r.exitCode, 0) << r.err << "\n" << ReadFileBytes(copy);
  // The empty standard error shows that the missing mail program is never reached.
  EXPECT_EQ(r.err, "");
  // Each print or printf to MAIL comes out between MAIL~~ and ^#~, printf after formatting. The
  // pieces appear in program order with the ordinary done line last.
  EXPECT_EQ(r.out,
            "MAIL~~To: a@b.example\n^#~MAIL~~Body from /srv/shop.cgi\n^#~MAIL~~3 items\n^#~"
            "MAIL~~xy\n^#~done\n");
}

// ---- the Perl library and the programs that come with perl --------------------------------

namespace {

// Roots of the installed Perl library; a missing root is skipped.
const char* const kLibraryRoots[] = {"/usr/share/perl/5.36", "/usr/lib/x86_64-linux-gnu/perl/5.36"};
// Programs that come with perl, looked up in the directories below; absent ones are left out.
const char* const kPrograms[] = {"pod2text", "pod2man", "podchecker", "json_pp", "corelist",
                                 "prove",    "ptar",    "shasum",     "piconv",  "splain"};

// Files whose run copy perl -c rejects although perl -c accepts the original, each with
// the limit of statement-level instrumentation that it meets. Empty: none fails today.
const std::set<std::string> kKnownFailures = {};

// Returns the first existing match in search order, with symlinks resolved, or an empty string.
std::string ProgramPath(const std::string& name) {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    fs::path p = fs::path(dir) / name;
    if (fs::exists(p)) return fs::canonical(p).string();
  }
  return {};
}

std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  for (const char* root : kLibraryRoots) {
    if (!fs::exists(root)) continue;
    // Symlinked directories are followed and unreadable ones skipped.
    for (auto it = fs::recursive_directory_iterator(
             root, fs::directory_options::follow_directory_symlink | fs::directory_options::skip_permission_denied);
         it != fs::recursive_directory_iterator(); ++it) {
      const fs::path& p = it->path();
      if (it->is_regular_file() && (p.extension() == ".pm" || p.extension() == ".pl"))
        files.push_back(p.string());
    }
  }
  // Sorting fixes the order, so the one-in-six sample picks the same files for the same library;
  // programs are appended after the sort.
  std::sort(files.begin(), files.end());
  for (const char* program : kPrograms)
    if (std::string p = ProgramPath(program); !p.empty()) files.push_back(p);
  return files;
}

// Any non-empty value other than 0 turns the full corpus on.
bool FullCorpus() {
  const char* v = std::getenv("QM_FULL_CORPUS");
  return v && *v && std::string(v) != "0";
}

// Removes each exact tab-0 step call for a line from 1 to LINES and keeps everything else, so a
// matching prefix in the file's own text survives. The 15 skipped bytes are the prefix: for
// "$::hgqm_lno='0-7'; while ..." the line is 7, and all of StepCallText(0, 7) must match there
// before it is cut.
std::string RemoveStepCalls(std::string text, int lines) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    size_t at = text.find("$::hgqm_lno='0-", pos);
    if (at == std::string::npos) break;
    size_t quote = text.find('\'', at + 15);
    int line = std::atoi(text.c_str() + at + 15);
    std::string call = StepCallText(0, line);
    if (quote == std::string::npos || line < 1 || line > lines || text.compare(at, call.size(), call) != 0) {
      // Keeping just the '$' and moving on one byte lets the search continue without finding this
      // spot again.
      out.append(text, pos, at + 1 - pos);  // not one of ours: keep it
      pos = at + 1;
      continue;
    }
    out.append(text, pos, at - pos);
    pos = at + call.size();
  }
  out.append(text, pos, std::string::npos);
  return out;
}

}  // namespace

// Every file: the scan ends, the line count is unchanged, and taking the exact step calls
// out gives back the rewritten text. Then perl -c of the run copy must pass wherever perl -c
// of the original passes (a fixed sample in CI; QM_FULL_CORPUS=1 checks every file).
TEST(RunCopyPerl, LibraryCorpus) {
  const std::vector<std::string> files = CorpusFiles();
  // Fewer files means the library is absent, and the checks would prove nothing.
  ASSERT_GT(files.size(), 1000u) << "the Perl library is missing";
  TempDir dir;
  const std::string module = dir.write("QM2DB.pm", StandInModule());
  std::vector<std::string> copies(files.size());
  size_t statements = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string original = ReadFileBytes(files[i]);
    std::string rewritten = original;
    TMailBlockNames names;
    // Each file goes through the same two passes as a run copy: the rewrite, then step calls on
    // top of its result.
    RewriteRunCopy(rewritten, "use lib '/nonexistent/debug' ; ", names);
    std::string stepped = rewritten;
    TStepCallOptions options;
    InsertStepCalls(stepped, options);
    const int lines = static_cast<int>(std::count(original.begin(), original.end(), '\n'));
    ASSERT_EQ(std::count(stepped.begin(), stepped.end(), '\n'), lines) << files[i];
    ASSERT_EQ(std::count(rewritten.begin(), rewritten.end(), '\n'), lines) << files[i];
    // lines + 1 also allows a call before a last line that has no newline.
    EXPECT_EQ(RemoveStepCalls(stepped, lines + 1), rewritten) << files[i];
    // Counts every step call placed; the corpus total must exceed 50000.
    for (size_t p = 0; (p = stepped.find("$::hgqm_lno='0-", p)) != std::string::npos; ++p) ++statements;
    copies[i] = dir.write("copy" + std::to_string(i) + fs::path(files[i]).extension().string(),
                          "BEGIN {require('" + module + "'); } \n" + stepped);
  }
  EXPECT_GT(statements, 50000u);

  std::vector<size_t> sample;
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& f = files[i];
    // Files known to be hard to scan and programs found under /usr/bin are always checked; the
    // rest are sampled one in six unless the full corpus is asked for.
    bool hard = f.find("perl5db.pl") != std::string::npos || f.find("/CPAN.pm") != std::string::npos ||
                f.find("B/Deparse.pm") != std::string::npos || f.find("Math/BigInt.pm") != std::string::npos ||
                f.find("Pod/Simple.pm") != std::string::npos || f.find("/usr/bin/") == 0;
    if (FullCorpus() || hard || i % 6 == 0) sample.push_back(i);
  }
  std::mutex mutex;
  std::vector<std::string> failures;
  size_t checked = 0;
  // Runs perl -c in parallel; the mutex guards the counter and the failure list.
  ForEachParallel(sample.size(), [&](size_t k) {
    const size_t i = sample[k];
    TRunResult original = RunProcess({"perl", "-c", files[i]}, dir.path().string());
    // An original that perl -c rejects says nothing about its copy and is skipped.
    if (original.exitCode != 0) return;
    TRunResult copy = RunProcess({"perl", "-c", copies[i]}, dir.path().string());
    std::lock_guard<std::mutex> lock(mutex);
    ++checked;
    // Only the first 800 bytes of perl's complaint are kept for each failure.
    if (copy.exitCode != 0 && !kKnownFailures.count(files[i]))
      failures.push_back(files[i] + ":\n" + copy.err.substr(0, 800));
  });
  // More than nine in ten sampled files must compile as originals; with 600 sampled, checked must
  // exceed 540.
  EXPECT_GT(checked, sample.size() * 9 / 10);
  for (const std::string& f : failures) ADD_FAILURE() << "perl -c fails for the run copy of " << f;
  // A summary for the test log, saying whether the full corpus or the sample was compiled.
  std::printf("corpus: %zu files scanned, %zu step calls, perl -c compared for %zu files%s\n",
              files.size(), statements, checked, FullCorpus() ? " (full corpus)" : " (sample)");
}
