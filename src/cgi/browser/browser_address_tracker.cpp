#include "cgi/browser/browser_address_tracker.h"

#include <cctype>

namespace {
std::string LowerCopy(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string UrlDecodeValue(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

void TBrowserAddressTracker::SetPrevious(std::string_view address) {
  size_t q = address.rfind('?');
  previous_ = LowerCopy(address.substr(0, q));
}

void TBrowserAddressTracker::Observe(std::string_view address) {
  while (!address.empty() && address.back() == ' ') address.remove_suffix(1);
  // A page that has not loaded yet (a new tab) is no address of its own: the one before it
  // still decides whether the next address is a submission.
  if (address.empty() || LowerCopy(address.substr(0, 6)) == "about:") return;
  size_t q = address.rfind('?');
  std::string_view page = address.substr(0, q);
  query_ = q == std::string_view::npos ? std::string() : std::string(address.substr(q));
  std::string lower = LowerCopy(page);
  if (lower == previous_) return;
  if (previous_.find("qmform.htm") != std::string::npos)
    formFlag_ = 1;
  else if (previous_.find("qmform2.htm") != std::string::npos)
    formFlag_ = 2;
  else
    formFlag_ = 0;
  previous_ = std::move(lower);
}

void TBrowserAddressTracker::SetForms(int mode, std::vector<TFormTicket> forms) {
  if (mode == 0) forms_[1].clear();
  forms_[mode == 0 ? 0 : 1] = std::move(forms);
}

std::optional<TBrowserSubmission> TBrowserAddressTracker::Submission() const {
  if (formFlag_ == 0) return std::nullopt;
  // The copy's hidden inputs come first in every form it holds: anything else in front is
  // no submission of it.
  std::string_view rest = query_;
  auto take = [&rest](std::string_view front) {
    if (rest.substr(0, front.size()) != front) return false;
    rest.remove_prefix(front.size());
    return true;
  };
  auto value = [&rest] {
    std::string_view v = rest.substr(0, rest.find('&'));
    rest.remove_prefix(v.size());
    return v;
  };
  if (!take(formFlag_ == 1 ? "?QMINST=1&QMS=" : "?QMINST=2&QMS=")) return std::nullopt;
  value();
  if (!take(std::string("&") + kFormTokenField + "=")) return std::nullopt;
  const std::string_view token = value();
  for (const TFormTicket& form : forms_[formFlag_ - 1]) {
    if (form.token.empty() || form.token != token) continue;
    if (form.scriptName.empty()) return std::nullopt;
    TBrowserSubmission s{form.scriptName, {}};
    if (!rest.empty()) s.query = std::string(rest.substr(1));
    return s;
  }
  return std::nullopt;
}
