/*
 * Keeps up to five mail records in fixed slots, with a count below which every slot holds a
 * record. Also gives the mail dialog's check, the summary line and a mail's profile keys.
 */
#include "cgi/mail/email_rec.h"

#include <stdexcept>

const std::unique_ptr<email_rec>& TMailTable::Slot(int slot) const {
  // Slots at or above the count are refused even though the array has five.
  if (slot < 0 || slot >= count_) throw std::out_of_range("mail slot");
  return slots_[static_cast<size_t>(slot)];
}

email_rec& TMailTable::OpenMessage(int n) {
  if (n < 1 || n > kMaxMails) throw std::out_of_range("mail message number");
  // OpenMessage(3) with a count of 1 makes slot 2 current, creates records in slots 1 and 2, and
  // leaves the count at 3.
  currentIndex = n - 1;
  // Every slot below the count holds a record, so slots between the count and N are filled too.
  while (count_ < n) slots_[static_cast<size_t>(count_++)] = std::make_unique<email_rec>();
  return At(currentIndex);
}

bool TMailTable::Append(std::unique_ptr<email_rec> record) {
  if (count_ >= kMaxMails) return false;
  slots_[static_cast<size_t>(count_++)] = std::move(record);
  return true;
}

void TMailTable::Clear() {
  for (auto& s : slots_) s.reset();
  count_ = 0;
  currentIndex = 0;
}

std::string CheckMailEntry(std::string_view to, std::string_view from, bool useCondition,
                           std::string_view condition) {
  if (to.empty()) return "You must fill in the \"To:\" field";
  if (from.empty()) return "You must fill in the \"From:\" field";
  if (useCondition && condition.empty()) return "You must fill in the \"Condition\" field";
  return {};
}

std::string MailSummary(const email_rec& mail) { return "To: " + mail.to + "    From: " + mail.from; }

namespace {
const TProfileKey<email_rec> kKeys[] = {
    TextKey("to", &email_rec::to, 99),
    TextKey("from", &email_rec::from, 99),
    TextKey("cc", &email_rec::cc, 99),
    TextKey("bc", &email_rec::bcc, 99),
    TextKey("sub", &email_rec::subject, 255),
    TextKey("c", &email_rec::condition, 255),
    FlagKey("uc", &email_rec::useCondition),
    FlagKey("en", &email_rec::enabled),
};
}  // namespace

std::span<const TProfileKey<email_rec>> EmailRecKeys() { return kKeys; }
