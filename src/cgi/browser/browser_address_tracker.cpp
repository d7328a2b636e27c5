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

std::optional<TBrowserSubmission> TBrowserAddressTracker::Submission() const {
  if (formFlag_ == 0) return std::nullopt;
  std::string lead = formFlag_ == 1 ? "?QMINST=1&" : "?QMINST=2&";
  if (query_.find(lead) == std::string::npos) return std::nullopt;
  size_t qms = query_.find("QMS=");
  if (qms == std::string::npos) return std::nullopt;
  size_t begin = qms + 4;
  size_t amp = query_.find('&', begin);
  TBrowserSubmission s;
  s.scriptName = UrlDecodeValue(std::string_view(query_).substr(begin, amp == std::string::npos ? std::string::npos : amp - begin));
  if (amp != std::string::npos) s.query = query_.substr(amp + 1);
  if (s.scriptName.empty()) return std::nullopt;
  return s;
}
