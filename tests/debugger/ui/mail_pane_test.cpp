// A mail page past its ceiling keeps the head of the mail text in whole lines, however the
// run hands the text over: whole blocks, or a large mail in pieces that end inside a line.
#include <gtest/gtest.h>

#include <QTextEdit>

#include <string>
#include <vector>

#include "debugger/ui/mail_pane.h"

namespace {

// A mail of COUNT lines of 83 characters and a line break each, numbered.
std::string MailLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    std::string line = "line " + std::to_string(i) + " ";
    text += line + std::string(83 - line.size(), 'm') + "\n";
  }
  return text;
}

TEST(MailPane, PastTheCeilingThePageKeepsWholeLines) {
  constexpr size_t kCeiling = 4000;
  const std::string mail = MailLines(100);
  struct Case {
    const char* what;
    std::vector<size_t> pieces;  // the sizes the mail arrives in; the rest comes last
  };
  const Case cases[] = {
      {"one block", {}},
      {"pieces ending inside a line", {1000, 1000, 1000, 1000}},
      {"a piece ending just short of the ceiling", {3900, 50}},
      {"pieces of a few characters", std::vector<size_t>(400, 13)},
  };
  const std::string notice = DroppedMailNotice(kCeiling) + "\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTextEdit pane;
    size_t at = 0;
    for (size_t size : c.pieces) {
      AppendMailText(pane, std::string_view(mail).substr(at, size), kCeiling);
      at += size;
    }
    AppendMailText(pane, std::string_view(mail).substr(at), kCeiling);
    const std::string text = pane.toPlainText().toStdString();
    ASSERT_EQ(text.substr(0, notice.size()), notice);
    EXPECT_LE(text.size(), kCeiling);
    const std::string kept = text.substr(notice.size());
    // The head of the mail, up to the end of a line, and as many lines as fit.
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept, mail.substr(0, kept.size()));
    EXPECT_EQ(kept.back(), '\n') << kept.substr(kept.size() - std::min<size_t>(kept.size(), 90));
    EXPECT_GT(kept.size() + 84, kCeiling - notice.size());
  }
}

// A line longer than the whole page has no end to keep: its head is shown.
TEST(MailPane, ALineLongerThanThePageKeepsItsHead) {
  constexpr size_t kCeiling = 1000;
  QTextEdit pane;
  const std::string line(3000, 'x');
  AppendMailText(pane, std::string_view(line).substr(0, 600), kCeiling);
  AppendMailText(pane, std::string_view(line).substr(600), kCeiling);
  const std::string text = pane.toPlainText().toStdString();
  const std::string notice = DroppedMailNotice(kCeiling) + "\n";
  ASSERT_EQ(text.substr(0, notice.size()), notice);
  EXPECT_EQ(text.substr(notice.size()), std::string(kCeiling - notice.size(), 'x'));
}

}  // namespace
