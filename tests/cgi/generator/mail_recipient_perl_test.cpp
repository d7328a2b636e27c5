// The wizard's recipient check is the generated script's own address rule: the same answer
// as perl gives with the script's pattern, for every short text and for the usual mistakes;
// a field reference stands for whatever value the visitor sends.
#include "cgi/generator/mail_recipient.h"

#include <gtest/gtest.h>

#include "cgi/mail/email_rec.h"
#include "perl_run.h"

namespace {
// Every text of up to MAXLENGTH characters of ALPHABET.
std::vector<std::string> AllTexts(std::string_view alphabet, size_t maxLength) {
  std::vector<std::string> texts = {""};
  for (size_t begin = 0, length = 1; length <= maxLength; ++length) {
    const size_t end = texts.size();
    for (size_t i = begin; i < end; ++i)
      for (char c : alphabet) texts.push_back(texts[i] + c);
    begin = end;
  }
  return texts;
}

// What perl's match with the script's pattern says of each text: '1' or '0' per text.
std::string PerlVerdicts(const std::vector<std::string>& texts) {
  TempDir dir;
  std::string input;
  for (const std::string& t : texts) input += t + "\n";
  const std::string script = dir.write(
      "rule.pl", "while (my $recip = <STDIN>) { chomp $recip; print(($recip =~ " +
                     std::string(PlainAddressPattern()) + ") ? '1' : '0'); }\n");
  const ProgramRun run = RunProgram({PerlPath(), script}, {}, input, dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return run.out;
}
}  // namespace

TEST(MailRecipient, TheCheckAnswersAsTheScriptsPatternDoes) {
  std::vector<std::string> texts = AllTexts("a-.@,!", 7);
  for (const char* usual :
       {"ann@example.com", "o'brien+orders@mail.example.co.uk", "Ann_1@Example.COM", "Webmaster <web@example.com>",
        "web@example.com, sales@example.com", "eve@example.com;ann@example.com", "\"eve\"@example.com",
        "eve@[127.0.0.1]", "root", "eve@localhost", "a@x", ".eve@example.com", "eve.@example.com",
        "e..ve@example.com", "eve@example..com", "eve@-example.com", "eve@example-.com", "-eve@example.com",
        "eve@ex-ample.c-om", "{x}@a1.b2", "caf\xC3\xA9@example.com", "eve@example.com "})
    texts.emplace_back(usual);
  const std::string verdicts = PerlVerdicts(texts);
  ASSERT_EQ(verdicts.size(), texts.size());
  size_t accepted = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(CanBeMailRecipient(texts[i]), verdicts[i] == '1') << "\"" << texts[i] << "\"";
    accepted += verdicts[i] == '1';
  }
  EXPECT_GT(accepted, 50u) << "the table holds addresses that pass";
}

TEST(MailRecipient, AReferenceStandsForAnyValue) {
  const struct {
    const char* to;
    bool possible;
  } cases[] = {
      {"[$email]", true},
      {"[$user]@example.com", true},
      {"[$user]@[$domain]", true},
      {"sales+[$topic]@example.com", true},
      {"[$a][$b]", true},
      {"[$unknown_variable]", true},   // perhaps the user's own, set in code of theirs
      {"[$x]\\@example.com", true},       // "\@" typed for "@"
      {"[$name] <[$email]>", false},   // a blank and angle brackets are never in an address
      {"sales@example.com, [$email]", false},
      {"[$email]; sales@example.com", false},
      {"-[$x]", false},                // a leading "-" would be an option of the mail program
      {"[$x]@@[$y]", false},
      {"[$x].", false},
      {"[$x]@localhost", false},
      {"[$first-name]@example.com", false},  // no reference: the text itself, brackets and all
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CanBeMailRecipient(c.to), c.possible) << c.to;
    EXPECT_EQ(MailRecipientProblem(c.to).empty(), c.possible) << c.to;
  }
  // The script drops line breaks from the recipient before it checks it.
  EXPECT_TRUE(CanBeMailRecipient("ann@exa\r\nmple.com"));
}

TEST(MailRecipient, TheMessageNamesTheFieldAndTheMessage) {
  EXPECT_EQ(MailRecipientProblem("Webmaster <web@example.com>, sales@example.com"),
            "The \"To:\" field must hold one email address, such as name@example.com, or a field that holds one, "
            "such as [$email]. Your script refuses any other recipient: it answers \"Fatal Error - Invalid email\" "
            "and sends no mail. To mail several addresses, compose one message for each.");
  TMailTable mails;
  mails.OpenMessage(1).to = "a@b";  // composed, then cancelled: not sent, not checked
  email_rec& second = mails.OpenMessage(2);
  second.to = "[$email]";
  second.enabled = 1;
  EXPECT_EQ(MailTableRecipientProblem(mails), "");
  email_rec& third = mails.OpenMessage(3);
  third.to = "web@example.com, sales@example.com";
  third.enabled = 1;
  EXPECT_EQ(MailTableRecipientProblem(mails),
            "Message #3, To: web@example.com, sales@example.com\n" + MailRecipientProblem(third.to));
}
