#include "ide/help/pod_document.h"

#include <gtest/gtest.h>

TEST(PodDocument, HeadingTextAndCut) {
  const auto doc = PodFromLines({"my $x;", "=head1 NAME", "A text line", "=cut", "print 1;"});
  ASSERT_TRUE(doc.HasPod);
  EXPECT_EQ(doc.Runs, (std::vector<TPodRun>{{"NAME\n", 12, true}, {"A text line\n", 8, false}}));
  EXPECT_EQ(doc.Contents, (std::vector<TPodEntry>{{"NAME", 0}}));
}

TEST(PodDocument, CutInsideAStringEndsTheBlock) {
  const auto doc = PodFromLines({"=head1 A", "x", "print \"=cut\";", "hidden"});
  EXPECT_EQ(doc.PlainText(), "A\n\nx\n\n");  // two characters or fewer: an empty line after
}

TEST(PodDocument, StylesCodesAndLineEnds) {
  const std::string longLine(50, 'w');
  const auto doc = PodFromLines({"=head1 Top", "B<bold> I<it>", "=head2 Sub", "=over 4", "=item one", "",
                                 longLine, " indented", "=cut"});
  EXPECT_EQ(doc.PlainText(), "Top\nbold it\nSub\none\n\n\n" + longLine + " " + " indented\n");
  EXPECT_EQ(doc.Runs[2], (TPodRun{"Sub\n", 10, true}));
  EXPECT_EQ(doc.Runs[3], (TPodRun{"one\n", 8, true}));
  ASSERT_EQ(doc.Contents.size(), 2u);
  EXPECT_EQ(doc.Contents[1], (TPodEntry{"    Sub", 12}));
}

TEST(PodDocument, NoPodGivesTheNoDocumentationText) {
  const auto doc = PodFromLines({"print 1;", "=pod", "x"});
  EXPECT_FALSE(doc.HasPod);
  EXPECT_EQ(doc.PlainText(), kNoPodText);
  EXPECT_TRUE(doc.Contents.empty());
}

// Every heading keeps its own position, far past the 500th.
TEST(PodDocument, SixHundredHeadings) {
  std::vector<std::string> lines;
  for (int i = 0; i < 600; ++i) lines.push_back("=head1 H" + std::to_string(i));
  const auto doc = PodFromLines(lines);
  ASSERT_EQ(doc.Contents.size(), 600u);
  const std::string text = doc.PlainText();
  for (const TPodEntry& e : doc.Contents) EXPECT_EQ(text.substr(e.Position, e.Title.size()), e.Title);
}

TEST(PodDocument, AnyBytesAndLengths) {
  std::string odd = "=head1 ";
  for (int c = 0; c < 256; ++c) odd += static_cast<char>(c);
  const std::string huge(100000, 'w');
  const auto doc = PodFromLines({odd, huge + "<", "B<", "=head2", "=item", "="});
  EXPECT_EQ(doc.Runs.size(), 5u);
  EXPECT_EQ(doc.Runs[1].Text.size(), huge.size() + 2);  // nothing cut
}

namespace {
// The rule as the viewer states it, one code at a time: the first "B<" anywhere goes with the
// first ">" after it, and only when no "B<" is left the first "I<", then S, C, L, F.
std::string StripPodCodesOneByOne(std::string line) {
  static constexpr std::string_view kCodes[] = {"B<", "I<", "S<", "C<", "L<", "F<"};
  for (;;) {
    size_t at = std::string::npos;
    for (std::string_view code : kCodes)
      if ((at = line.find(code)) != std::string::npos) break;
    if (at == std::string::npos) return line;
    line.erase(at, 2);
    const size_t close = line.find('>', at);
    if (close != std::string::npos) line.erase(close, 1);
  }
}
}  // namespace

// Nested codes, codes that a removal brings together, ">" that belong to no code, and the
// order of the letters: B before I, whatever stands first.
TEST(PodDocument, StrippedCodes) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"B<bold>", "bold"},
      {"B<I<x>>", "x"},
      {"I<B<x>>", "x"},
      {"F<F<F<a>>>", "a"},
      {"S<C<L<F<x>>>>", "x"},
      {"B<I<S<C<L<F<>>>>>>", ""},
      {"B<a>I<b>S<c>C<d>L<e>F<f>", "abcdef"},
      {"I<a> B<b>", "a b"},
      {"I<x> I<y> B<z>", "x y z"},
      {"B<open", "open"},
      {">B<x", ">x"},
      {"x>B<y>z>", "x>yz>"},
      {"x<B<y>", "x<y"},
      {"B<<", "<"},
      {"C<<B<a>>>", "<a>"},
      {"C<$a->[0]>", "$a-[0]>"},
      {"L<perlfunc/open>", "perlfunc/open"},
      {"E<lt>", "E<lt>"},
      {"b<lower>", "b<lower>"},
      {"B><", "B><"},
      {"I<B>", "B"},
      // Removals that join a letter and a "<" make a new code.
      {"BB<<x>>", "x"},
      {"IB<<>>", ""},
      {"FI<<a>b>c>", "abc>"},
      {"LF<<x>>y>", "xy>"},
      {"I<B><", ""},
      {"B>I<<", "B><"},
  };
  for (const auto& [line, stripped] : cases) {
    EXPECT_EQ(StripPodCodes(line), stripped) << line;
    EXPECT_EQ(StripPodCodesOneByOne(line), stripped) << line;
  }
}

// Every line of the letters that make codes, "<", ">" and one other character, up to five
// characters long, and longer random ones: the same text as the rule taken one code at a time.
TEST(PodDocument, StrippedCodesAsTheRuleGivesThem) {
  const std::string alphabet = "BISCLF<>x";
  std::vector<std::string> lines = {""};
  for (size_t begin = 0, length = 1; length <= 5; ++length) {
    const size_t end = lines.size();
    for (size_t i = begin; i < end; ++i)
      for (char c : alphabet) lines.push_back(lines[i] + c);
    begin = end;
  }
  uint32_t seed = 61;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  for (int n = 0; n < 2000; ++n) {
    std::string line(next() % 200, ' ');
    for (char& c : line) c = "BISCLF<<<>>>xy "[next() % 15];
    lines.push_back(line);
  }
  for (const std::string& line : lines) ASSERT_EQ(StripPodCodes(line), StripPodCodesOneByOne(line)) << line;
}

// A line of half a million nested codes and one with as many closed ones: each is read once.
TEST(PodDocument, LongLinesOfCodes) {
  std::string nested;
  for (int i = 0; i < 500000; ++i) nested += "F<";
  EXPECT_EQ(StripPodCodes(nested), "");
  std::string closed;
  for (int i = 0; i < 200000; ++i) closed += "I<a>B<b";
  std::string expected;
  for (int i = 0; i < 200000; ++i) expected += "ab";
  EXPECT_EQ(StripPodCodes(closed), expected);
  const auto doc = PodFromLines({"=head1 Codes", nested + "x"});
  EXPECT_EQ(doc.PlainText(), "Codes\nx\n\n");
}
