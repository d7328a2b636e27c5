#include "cgi/browser/browser_address_tracker.h"

#include <algorithm>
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

// True when LOCALPATH is one of the pages the IDE shows from the folder of its form pages.
bool IsIdePage(const std::string& localPath, const TFormPage (&pages)[2]) {
  if (localPath.empty()) return false;
  const std::filesystem::path path(localPath);
  const std::string name = path.filename().string();
  if (name != "qmform.htm" && name != "qmform2.htm" && name != "qmout.htm" && name != "res.htm") return false;
  for (const TFormPage& page : pages)
    if (!page.path.empty() && std::filesystem::path(page.path).lexically_normal().parent_path() == path.parent_path())
      return true;
  return false;
}
}  // namespace

void TBrowserAddressTracker::SetPrevious(std::string_view address, const std::string& tab) {
  size_t q = address.rfind('?');
  TTab& t = tabs_[tab];
  t.previous = LowerCopy(address.substr(0, q));
  t.page = std::string(address.substr(0, q));
}

void TBrowserAddressTracker::Observe(std::string_view address, const std::string& tab, const std::string& opener) {
  while (!address.empty() && address.back() == ' ') address.remove_suffix(1);
  // A page that has not loaded yet (a new tab) is no address of its own: the one before it
  // still decides whether the next address is a submission.
  if (address.empty() || LowerCopy(address.substr(0, 6)) == "about:") return;
  if (!tabs_.contains(tab)) {
    // A tab opened by another (a form sent to a new tab) comes from its opener's page.
    const auto from = tabs_.find(opener);
    TTab fresh;
    if (!opener.empty() && from != tabs_.end()) {
      fresh.previous = from->second.previous;
      fresh.page = from->second.page;
    }
    tabs_.emplace(tab, std::move(fresh));
  }
  TTab& t = tabs_[tab];
  lastTab_ = tab;
  size_t q = address.rfind('?');
  std::string_view page = address.substr(0, q);
  t.query = q == std::string_view::npos ? std::string() : std::string(address.substr(q));
  std::string lower = LowerCopy(page);
  if (lower == t.previous) return;
  // Straight from the answer back to a submission taken: the history, not a Send.
  const bool back =
      t.onAnswer && std::find(t.taken.begin(), t.taken.end(), lower + t.query) != t.taken.end();
  t.onAnswer = !t.answer.empty() && LocalPathOfAddress(page) == t.answer;
  if (t.onAnswer) t.answer.clear();
  // Only the file the IDE wrote is a form page; a page elsewhere of the same name is not.
  const std::string left = LocalPathOfAddress(t.page);
  if (IsPage(left, pages_[0]))
    t.formFlag = 1;
  else if (IsPage(left, pages_[1]))
    t.formFlag = 2;
  else if (IsIdePage(left, pages_))
    t.formFlag = 3;  // another page the IDE showed there: a poll missed the form page in between
  else
    t.formFlag = 0;
  if (back) t.formFlag = 0;
  t.previous = std::move(lower);
  t.page = std::string(page);
}

void TBrowserAddressTracker::SetForms(int mode, TFormPage page) {
  TFormPage& kept = pages_[mode == 0 ? 0 : 1];
  // A tab may still show a page written before under this name (Back): its forms stay good.
  std::vector<TFormTicket> forms = std::move(kept.forms);
  forms.insert(forms.end(), page.forms.begin(), page.forms.end());
  if (forms.size() > kRememberedForms) forms.erase(forms.begin(), forms.end() - kRememberedForms);
  kept = std::move(page);
  kept.forms = std::move(forms);
}

void TBrowserAddressTracker::ClearFormFlag(const std::string& tab) {
  auto it = tabs_.find(tab);
  if (it == tabs_.end()) return;
  TTab& t = it->second;
  if (t.formFlag != 0) {
    t.taken.push_back(t.previous + t.query);
    if (t.taken.size() > kRememberedSubmissions) t.taken.erase(t.taken.begin());
  }
  t.formFlag = 0;
}

void TBrowserAddressTracker::AnswerOpened(const std::string& tab, const std::string& path) {
  TTab& t = tabs_[tab];
  const std::string answer = std::filesystem::path(path).lexically_normal().string();
  // Reported already (the browser was running), or still to come.
  t.onAnswer = LocalPathOfAddress(t.page) == answer;
  t.answer = t.onAnswer ? std::string() : answer;
}

int TBrowserAddressTracker::FormFlag() const {
  auto it = tabs_.find(lastTab_);
  return it == tabs_.end() ? 0 : it->second.formFlag;
}

const std::string& TBrowserAddressTracker::Query() const {
  static const std::string kNone;
  auto it = tabs_.find(lastTab_);
  return it == tabs_.end() ? kNone : it->second.query;
}

std::optional<TBrowserSubmission> TBrowserAddressTracker::Submission() const {
  // The tab seen last first: the user works there.
  if (auto it = tabs_.find(lastTab_); it != tabs_.end())
    if (auto s = SubmissionOf(it->first, it->second)) return s;
  for (const auto& [tab, state] : tabs_)
    if (tab != lastTab_)
      if (auto s = SubmissionOf(tab, state)) return s;
  return std::nullopt;
}

std::optional<TBrowserSubmission> TBrowserAddressTracker::SubmissionOf(const std::string& tab, const TTab& t) const {
  if (t.formFlag == 0) return std::nullopt;
  // The copy's hidden inputs come first in every form it holds: anything else in front is
  // no submission of it. Their mark names the page whose form was sent, the form copy
  // (QMINST=1) or the run output (2): usually the page just left, but a poll may have missed
  // it (the user went Back and sent at once, or a page opened was still loading), and the
  // token alone proves which form was sent.
  std::string_view rest = t.query;
  const int kind = rest.starts_with("?QMINST=1&QMS=") ? 1 : rest.starts_with("?QMINST=2&QMS=") ? 2 : 0;
  if (kind == 0) return std::nullopt;
  const TFormPage& left = pages_[kind - 1];
  // Reached from the page, but not where its forms go: a link, a refresh, no submission.
  if (!IsAddressOf(t.page, left.submitTo)) return std::nullopt;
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
  take(kind == 1 ? "?QMINST=1&QMS=" : "?QMINST=2&QMS=");
  value();
  if (!take(std::string("&") + kFormTokenField + "=")) return std::nullopt;
  const std::string_view token = value();
  // Searched from the newest: a token is never written twice.
  for (auto form = left.forms.rbegin(); form != left.forms.rend(); ++form) {
    if (form->token.empty() || form->token != token) continue;
    TBrowserSubmission s{form->scriptName, {}, tab, t.page + t.query, true};
    if (!rest.empty()) s.query = std::string(rest.substr(1));
    return s;
  }
  return TBrowserSubmission{{}, {}, tab, t.page + t.query, false};
}
