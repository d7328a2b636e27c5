#include "cgi/browser/browser_load_rule.h"

#include <cctype>
#include <string>

namespace {
std::string Lower(std::string_view s) {
  std::string out;
  for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The scheme of URL, lower-cased ("" when it has none).
std::string SchemeOf(std::string_view url) {
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  for (size_t i = 0; i < colon; ++i)
    if (!std::isalnum(static_cast<unsigned char>(url[i])) && url[i] != '+' && url[i] != '-' && url[i] != '.') return {};
  return Lower(url.substr(0, colon));
}

struct THostAndPort {
  std::string host, port;  // the host lower-cased; the port as written, else the scheme's
};

// The host and port of a web address; an empty host when it has none.
THostAndPort HostAndPortOf(std::string_view url) {
  const std::string scheme = SchemeOf(url);
  if (url.substr(scheme.size(), 3) != "://") return {};
  std::string_view authority = url.substr(scheme.size() + 3);
  authority = authority.substr(0, authority.find_first_of("/?#\\"));
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  std::string_view port;
  const size_t bracket = authority.rfind(']');
  const size_t colon = authority.rfind(':');
  if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty()) return {};
  std::string p(port);
  if (p.empty()) p = scheme == "https" || scheme == "wss" ? "443" : "80";
  return {Lower(host), p};
}

// "host:port" of a web address (its default port when none is written), empty when it has none.
std::string HostAndPort(std::string_view url) {
  const THostAndPort hp = HostAndPortOf(url);
  return hp.host.empty() ? std::string() : hp.host + ":" + hp.port;
}
}  // namespace

bool BrowserTestMayLoad(std::string_view url, std::string_view userUrl) {
  const std::string scheme = SchemeOf(url);
  if (scheme == "file" || scheme == "data" || scheme == "blob" || scheme == "about") return true;
  if (userUrl.empty() || (scheme != "http" && scheme != "https" && scheme != "ws" && scheme != "wss")) return false;
  const std::string own = HostAndPort(userUrl);
  return !own.empty() && HostAndPort(url) == own;
}

std::string BrowserTestHost(std::string_view userUrl) {
  std::string host = HostAndPortOf(userUrl).host;
  // An IPv6 address is named without its brackets.
  const bool v6 = host.size() > 2 && host.front() == '[' && host.back() == ']';
  if (v6) host = host.substr(1, host.size() - 2);
  for (char c : host)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_' && !(v6 && c == ':')) return {};
  return host;
}
