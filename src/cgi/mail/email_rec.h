#pragma once
// The mail messages the generated CGI script sends: up to five email_rec in the mail table.
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/profile_keys.h"

inline constexpr std::array<std::string_view, 5> kMailPriorities = {"Highest", "High", "Normal", "Low",
                                                                    "Lowest"};

class email_rec {
 public:
  email_rec() = default;

  std::string to;         // addresses, field references such as [$email], or both
  std::string from;       // written as Reply-to and From
  std::string spareText;  // kept empty
  std::string cc;         // kept and saved; not written into the script
  std::string bcc;        // likewise
  std::string subject;
  std::string condition;  // a Perl expression: the mail is sent only when it is true
  int useCondition = 0;
  std::optional<std::string> body;  // as typed, lines ending in CR LF
  int enabled = 0;                  // the generator writes the mail
  int priority = 2;                 // index into kMailPriorities; lives only in memory
};

// The keys of a mail's section in the project file, in the order they are written; a mail
// whose `to` is empty or missing ends the list of mails.
std::span<const TProfileKey<email_rec>> EmailRecKeys();

// The record fields' sizes; the dialog's controls hold no more.
inline constexpr size_t kMaxMailAddressChars = 99;  // to, from, cc, bcc
inline constexpr size_t kMaxMailLineChars = 259;    // subject, condition

class TMailTable {
 public:
  static constexpr int kMaxMails = 5;

  int Count() const { return count_; }
  // The record in SLOT (0 to Count() - 1); std::out_of_range for any other slot.
  email_rec& At(int slot) { return *Slot(slot); }
  const email_rec& At(int slot) const { return *Slot(slot); }

  // Message N (1 to 5) is to be edited: it becomes the current mail, and when the count is
  // below N a new record goes into slot N-1 and the count becomes N. Returns the record.
  email_rec& OpenMessage(int n);
  // Appends a record after the last slot in use (the project load); false when all five
  // slots are in use.
  bool Append(std::unique_ptr<email_rec> record);
  // Frees every record.
  void Clear();

  int currentIndex = 0;  // the slot the mail dialog edits

 private:
  const std::unique_ptr<email_rec>& Slot(int slot) const;

  std::array<std::unique_ptr<email_rec>, kMaxMails> slots_;
  int count_ = 0;
};

// The wizard's summary of a mail: "To: %s    From: %s".
std::string MailSummary(const email_rec& mail);

// What the mail dialog's OK checks before it stores anything: the message for the first
// required text that is missing, in the order To, From, Condition; empty when all are there.
std::string CheckMailEntry(std::string_view to, std::string_view from, bool useCondition,
                           std::string_view condition);
