#include "cgi/generator/mail_recipient.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "cgi/generator/field_references.h"
#include "cgi/mail/email_rec.h"

namespace {
constexpr std::string_view kPattern =
    R"re(/\A(?!-)[A-Za-z0-9!#\$%&'*+\/=?^_`{|}~-]+(?:\.[A-Za-z0-9!#\$%&'*+\/=?^_`{|}~-]+)*)re"
    R"re(\@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+\z/)re";

// The same rule as an automaton, so that a field reference can stand for any value: the
// states a text can be in are a set, and a reference takes the set to every state reachable
// by some string.
enum TCharClass { ccAlnum, ccHyphen, ccSpecial, ccDot, ccAt, ccOther, ccCount };
constexpr std::string_view kSpecials = "!#$%&'*+/=?^_`{|}~";

TCharClass ClassOf(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return ccAlnum;
  if (c == '-') return ccHyphen;
  if (c == '.') return ccDot;
  if (c == '@') return ccAt;
  if (kSpecials.find(c) != std::string_view::npos) return ccSpecial;
  return ccOther;
}

// States: 0 start; 1 in a local atom; 2 after a dot of the local part; 3 after "@";
// 4 in the first label (its last character a letter or digit), 5 the same after a hyphen;
// 6 after a dot of the domain; 7 in a later label (the only accepting state), 8 the same
// after a hyphen.
constexpr int kStates = 9;
constexpr int kAccept = 7;
constexpr std::array<std::array<int8_t, ccCount>, kStates> kNext = {{
    //  alnum hyphen special dot  at  other
    {{1, -1, 1, -1, -1, -1}},
    {{1, 1, 1, 2, 3, -1}},
    {{1, 1, 1, -1, -1, -1}},
    {{4, -1, -1, -1, -1, -1}},
    {{4, 5, -1, 6, -1, -1}},
    {{4, 5, -1, -1, -1, -1}},
    {{7, -1, -1, -1, -1, -1}},
    {{7, 8, -1, 6, -1, -1}},
    {{7, 8, -1, -1, -1, -1}},
}};

using TStates = uint16_t;

TStates Step(TStates states, TCharClass c) {
  TStates next = 0;
  for (int s = 0; s < kStates; ++s)
    if ((states & (1u << s)) && kNext[s][c] >= 0) next |= static_cast<TStates>(1u << kNext[s][c]);
  return next;
}

// Every state some string (the empty one too) leads to from STATES.
TStates AnyValue(TStates states) {
  for (TStates before = 0; before != states;) {
    before = states;
    for (int c = 0; c < ccCount; ++c) states |= Step(states, static_cast<TCharClass>(c));
  }
  return states;
}
}  // namespace

std::string_view PlainAddressPattern() { return kPattern; }

bool CanBeMailRecipient(std::string_view to) {
  TStates states = 1;
  SplitFieldReferences(
      to,
      [&](std::string_view plain) {
        for (char c : MailTextLiteral(plain))
          if (c != '\r' && c != '\n') states = Step(states, ClassOf(c));  // the script drops line breaks
      },
      [&](std::string_view) { states = AnyValue(states); });
  return (states & (1u << kAccept)) != 0;
}

std::string MailRecipientProblem(std::string_view to) {
  if (CanBeMailRecipient(to)) return {};
  return "The \"To:\" field must hold one email address, such as name@example.com, or a field that holds one, "
         "such as [$email]. Your script refuses any other recipient: it answers \"Fatal Error - Invalid email\" "
         "and sends no mail. To mail several addresses, compose one message for each.";
}

std::string MailTableRecipientProblem(const TMailTable& mails) {
  for (int m = 0; m < mails.Count(); ++m) {
    const email_rec& mail = mails.At(m);
    if (!mail.enabled) continue;
    const std::string problem = MailRecipientProblem(mail.to);
    if (!problem.empty()) return "Message #" + std::to_string(m + 1) + ", To: " + mail.to + "\n" + problem;
  }
  return {};
}
