#pragma once
// The one address rule of the generated script: a mail goes to one plain address, and the
// wizard's "e-mail address format" rule checks a field the same way. The script checks each
// mail's recipient with it before anything is sent; the wizard checks the recipient text the
// user types with it too, so that no script is written that refuses every request.
#include <string>
#include <string_view>

class TMailTable;

// The rule as a Perl pattern, "/.../" with its anchors: a local part of dot-separated atoms
// (no leading "-", which a mail program would take for an option), "@", and a domain of at
// least two dot-separated labels of letters, digits and inner hyphens. No blank, comma, angle
// bracket, double quote, group or second "@" can pass.
std::string_view PlainAddressPattern();

// True when some values of the fields it names make the recipient text TO (as typed into
// "To:": addresses and field references such as [$email]) one plain address by that rule.
// A text without references is checked as it stands.
bool CanBeMailRecipient(std::string_view to);

// The message for a "To:" text the script would always refuse; empty when it can pass.
std::string MailRecipientProblem(std::string_view to);

// The same for the first mail to be sent whose recipient the script would always refuse (a
// project written before may hold one), naming the message ("Message #2"); empty when none.
std::string MailTableRecipientProblem(const TMailTable& mails);
