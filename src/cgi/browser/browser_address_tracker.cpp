#include "cgi/browser/browser_address_tracker.h"

#include <cctype>
#include <filesystem>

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

std::string LocalPathOfAddress(std::string_view address) {
  if (LowerCopy(address.substr(0, 7)) != "file://") return {};
  std::string_view rest = address.substr(7);
  rest = rest.substr(0, rest.find_first_of("?#"));
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return {};
  const std::string host = LowerCopy(rest.substr(0, slash));
  if (!host.empty() && host != "localhost") return {};
  std::string path;
  for (size_t i = slash; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
      path += static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return std::filesystem::path(path).lexically_normal().string();
}

namespace {
// True when ADDRESS (without its query) is SUBMITTO: the same local file, or the same URL
// without regard to case or a closing "/".
bool IsAddressOf(std::string_view address, const std::string& submitTo) {
  if (submitTo.empty()) return false;
  if (submitTo.front() == '/') {
    const std::string local = LocalPathOfAddress(address);
    return !local.empty() && local == std::filesystem::path(submitTo).lexically_normal().string();
  }
  auto bare = [](std::string_view a) {
    a = a.substr(0, a.find_first_of("?#"));
    while (!a.empty() && (a.back() == '/' || a.back() == ' ')) a.remove_suffix(1);
    while (!a.empty() && a.front() == ' ') a.remove_prefix(1);
    return LowerCopy(a);
  };
  return bare(address) == bare(submitTo);
}

bool IsPage(const std::string& localPath, const TFormPage& page) {
  return !localPath.empty() && !page.path.empty() &&
         localPath == std::filesystem::path(page.path).lexically_normal().string();
}
}  // namespace

void TBrowserAddressTracker::SetPrevious(std::string_view address) {
  size_t q = address.rfind('?');
  previous_ = LowerCopy(address.substr(0, q));
  page_ = std::string(address.substr(0, q));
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
  // Only the file the IDE wrote is a form page; a page elsewhere of the same name is not.
  const std::string left = LocalPathOfAddress(page_);
  if (IsPage(left, pages_[0]))
    formFlag_ = 1;
  else if (IsPage(left, pages_[1]))
    formFlag_ = 2;
  else
    formFlag_ = 0;
  previous_ = std::move(lower);
  page_ = std::string(page);
}

void TBrowserAddressTracker::SetForms(int mode, TFormPage page) {
  if (mode == 0) pages_[1].forms.clear();
  pages_[mode == 0 ? 0 : 1] = std::move(page);
}

std::optional<TBrowserSubmission> TBrowserAddressTracker::Submission() const {
  if (formFlag_ == 0) return std::nullopt;
  const TFormPage& left = pages_[formFlag_ - 1];
  // Reached from the page, but not where its forms go: a link, a refresh, no submission.
  if (!IsAddressOf(page_, left.submitTo)) return std::nullopt;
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
  for (const TFormTicket& form : left.forms) {
    if (form.token.empty() || form.token != token) continue;
    if (form.scriptName.empty()) return std::nullopt;
    TBrowserSubmission s{form.scriptName, {}};
    if (!rest.empty()) s.query = std::string(rest.substr(1));
    return s;
  }
  return std::nullopt;
}
