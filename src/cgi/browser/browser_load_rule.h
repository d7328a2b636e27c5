#pragma once
// What the browser of the browser test may load: its own pages and local files, and the
// user's own web server (the internet/intranet URL, when one is used); nothing from any other
// host, whatever a page asks for (a refresh, a link, a button's own address).
#include <string>
#include <string_view>

// True when the browser may load URL: a "file:", "data:", "blob:" or "about:" address, or an
// address on the host and port of USERURL (empty: none is used).
bool BrowserTestMayLoad(std::string_view url, std::string_view userUrl);

// The host of USERURL as the browser's resolver rule names it: lower-cased, an IPv6 address
// without its brackets; empty when there is none (no URL, a name no resolver takes).
std::string BrowserTestHost(std::string_view userUrl);
