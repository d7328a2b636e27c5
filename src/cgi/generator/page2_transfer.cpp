/*
 * Moves a field's validation rule between its record and the rule page's controls: ShowFieldRule
 * fills the page from a record, and StorePageValues writes the page back, cutting texts to the
 * record's sizes and reading the length edits as positive numbers.
 */
#include "cgi/generator/page2_transfer.h"

#include <cstdlib>

namespace {
int PositiveNumber(const std::string& text) {
  char* end = nullptr;
  long n = std::strtol(text.c_str(), &end, 10);
  // No leading digits, or a value below 1, gives 0, which means no bound: "abc", "0" and "-3" all
  // store nothing, while "12x" gives 12.
  if (end == text.c_str() || n < 1) return 0;
  return n > 1000000000 ? 1000000000 : static_cast<int>(n);
}
std::string Cut(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }
}  // namespace

void ShowFieldRule(const validate_rec& rec, TRulePage& page) {
  switch (rec.kind) {
    case vkNonBlank:
    case vkEmail:
      page.kind = rec.kind;
      break;
    case vkNumber:
      page.kind = vkNumber;
      page.editMin = rec.bound1;
      page.editMax = rec.bound2;
      break;
    case vkExact:
      page.kind = vkExact;
      page.editPW = rec.bound1;
      break;
    // Any other kind shows as vkAnything, and the bound edits keep their text.
    default:
      page.kind = vkAnything;
  }
  bool hasLength = rec.minLength > 0 || rec.maxLength > 0;
  page.checkLength = hasLength;
  if (hasLength) {
    page.editLength = rec.minLength > 0 ? std::to_string(rec.minLength) : std::string();
    page.editMaxLength = rec.maxLength > 0 ? std::to_string(rec.maxLength) : std::string();
  } else {
    page.editLength = "5";
    page.editMaxLength = "5";
  }
  page.blankOk = rec.blankOk != 0;
  page.errorMessage = rec.errorMessage;
}

void StorePageValues(const TRulePage& page, validate_rec& rec) {
  rec.bound1.clear();
  rec.bound2.clear();
  // The bounds are cleared and the kind is reset first, so a kind without bounds keeps none left
  // over from an earlier kind.
  rec.kind = vkAnything;
  switch (page.kind) {
    case vkNonBlank:
    case vkEmail:
      rec.kind = page.kind;
      break;
    case vkNumber:
      rec.kind = vkNumber;
      rec.bound1 = Cut(page.editMin, kMaxBoundChars);
      rec.bound2 = Cut(page.editMax, kMaxBoundChars);
      break;
    case vkExact:
      rec.kind = vkExact;
      rec.bound1 = Cut(page.editPW, kMaxBoundChars);
      break;
    default:
      break;
  }
  // With the box checked, an empty minimum edit and "40" in the maximum store 0 and 40, which
  // ShowFieldRule shows again as "" and "40".
  rec.minLength = page.checkLength ? PositiveNumber(page.editLength) : 0;
  rec.maxLength = page.checkLength ? PositiveNumber(page.editMaxLength) : 0;
  rec.blankOk = page.blankOk ? 1 : 0;
  rec.errorMessage = Cut(page.errorMessage, kMaxErrorMessageChars);
}

std::string RuleListEntry(const validate_rec& rec) {
  return rec.HasRule() ? rec.perlName + " (v)" : rec.perlName;
}
