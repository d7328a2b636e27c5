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
