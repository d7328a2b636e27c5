// The test's browser reaches no host but the local ones and the host of the URL in use: the real
// session starts chromium under strace (the `browser` setting names strace with chromium after
// it), and the calls that look a name up or send anything out are read from its log. Skipped
// without chromium or strace.
#include "platform/ui/browser_session.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "support/have_chromium.h"
#include "support/run_until.h"
#include "support/temp_dir.h"

namespace {
QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "browser_session_network_browser_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  return app ? *app : *QCoreApplication::instance();
}

// The lines of the log. A strace ended by the group's kill can leave its last call without a
// line end; the next strace's first call, its program's execve, then follows on that line and
// is split off ("execve(\"" occurs nowhere else: strace escapes a quote inside a string).
std::vector<std::string> RawLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    for (size_t call = line.find(" execve(\""); call != std::string::npos; call = line.find(" execve(\"", call + 1)) {
      size_t start = line.find_last_not_of(' ', call);
      if (start == std::string::npos || !std::isdigit(static_cast<unsigned char>(line[start]))) continue;
      while (start > 0 && std::isdigit(static_cast<unsigned char>(line[start - 1]))) --start;
      if (start == 0) continue;
      lines.push_back(line.substr(0, start));
      line.erase(0, start);
      call = 0;
    }
    lines.push_back(line);
  }
  return lines;
}

// The calls of the log from line FROM on, one a line: a call that another thread interrupted
// ("<unfinished ...>") is joined with its rest ("<... connect resumed>").
std::vector<std::string> LogLines(const std::string& path, size_t from = 0) {
  std::vector<std::string> lines;
  std::map<std::string, size_t> unfinished;  // by thread
  for (const std::string& line : RawLines(path)) {
    const std::string thread = line.substr(0, line.find(' '));
    if (const size_t resumed = line.find("<... "); resumed != std::string::npos && unfinished.count(thread)) {
      lines[unfinished[thread]] += line.substr(resumed);
      unfinished.erase(thread);
      continue;
    }
    if (line.ends_with("<unfinished ...>")) unfinished[thread] = lines.size();
    lines.push_back(line);
  }
  if (from > lines.size()) from = lines.size();
  return {lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end()};
}

bool Has(const std::string& line, const char* part) { return line.find(part) != std::string::npos; }

bool IsLoopback(const std::string& address) {
  return address.rfind("127.", 0) == 0 || address == "::1" || address.rfind("::ffff:127.", 0) == 0;
}

// The addresses a traced call goes to: its socket address and, for a connected socket, the
// peer that strace's -yy shows after "->".
std::vector<std::string> Destinations(const std::string& line) {
  static const std::regex address(R"re(inet_addr\("([^"]+)"\)|inet_pton\(AF_INET6, "([^"]+)"|->\[?([0-9A-Fa-f:.]+?)\]?:\d+\])re");
  std::vector<std::string> found;
  for (std::sregex_iterator it(line.begin(), line.end(), address), end; it != end; ++it)
    for (int g = 1; g <= 3; ++g)
      if ((*it)[g].matched) found.push_back((*it)[g].str());
  return found;
}

// What the log shows that the rule forbids: a name looked up (a datagram to port 53, a
// resolver's socket) other than ALLOWEDNAME, a TCP connection or a datagram to a host that is
// not this machine. A UDP connect sends nothing (the browser asks its routes that way), so it
// is no call out.
std::vector<std::string> CallsOut(const std::vector<std::string>& lines, const std::string& allowedName = {}) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    const bool connect = Has(line, " connect(");
    const bool send = Has(line, " sendto(") || Has(line, " sendmsg(") || Has(line, " sendmmsg(");
    if (!connect && !send) continue;
    const bool resolver = Has(line, "nscd") || Has(line, "systemd/resolve") || Has(line, "io.systemd.Resolve");
    if (resolver || Has(line, "htons(53)") || Has(line, ":53]")) {
      // A lookup of the allowed name: its query names it (a connect before it names none).
      if (!allowedName.empty() && (connect || Has(line, allowedName.c_str()))) continue;
      out.push_back(line);
      continue;
    }
    const bool tcp = Has(line, "<TCP");
    const bool udp = Has(line, "<UDP");
    if (!(tcp && connect) && !(udp && send)) continue;
    for (const std::string& a : Destinations(line))
      if (!IsLoopback(a)) {
        out.push_back(line);
        break;
      }
  }
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l.substr(0, 300) + "\n";
  return text;
}

// The starts of the browser program CHROMIUM (its argument list), from the traced execve calls.
// strace pads the process id to the width of the largest one: a short id has more spaces after it.
std::vector<std::string> ChromiumStarts(const std::vector<std::string>& lines, const std::string& chromium) {
  std::vector<std::string> starts;
  const std::string call = "execve(\"" + chromium + "\"";
  for (const std::string& l : lines) {
    const size_t at = l.find_first_not_of(' ', l.find(' '));
    if (at != std::string::npos && l.compare(at, call.size(), call) == 0) starts.push_back(l);
  }
  return starts;
}
}  // namespace

TEST(BrowserSessionNetwork, OnlyLocalHostsAndTheHostOfTheUrlInUseAreLookedUpOrReached) {
  App();
  const std::string chromium = ChromiumPath();
  const std::string strace = FindOnPath("strace");
  if (chromium.empty()) GTEST_SKIP() << "no chromium installed";
  if (strace.empty()) GTEST_SKIP() << "no strace installed";
  TempDir dir;
  const std::string log = dir.file("calls.log");
  TBrowserSession::TOptions o;
  o.profileFolder = dir.file("browser-profile");
  o.headless = true;
  o.startWaitMs = kBrowserStartPatienceMs;
  // Appended: a browser started anew writes on after the one before.
  o.browserCommand = "\"" + strace + "\" -f -qq -A -yy -s 400 -e trace=execve,connect,sendto,sendmsg,sendmmsg -o \"" +
                     log + "\" \"" + chromium + "\"";
  std::string host = "qm-own.example";
  o.ownHost = [&host] { return host; };
  TBrowserSession session(o);
  QStringList addresses;
  QString failure;
  QObject::connect(&session, &TBrowserSession::addressPolled, [&](const QString& u) { addresses << u; });
  QObject::connect(&session, &TBrowserSession::failed, [&](const QString& m) { failure = m; });
  auto show = [&](const QString& url) {
    addresses.clear();
    ASSERT_TRUE(session.Open(url));
    ASSERT_TRUE(RunUntil([&] { return addresses.contains(url); }, std::chrono::milliseconds(kBrowserStartPatienceMs)))
        << url.toStdString() << " " << failure.toStdString();
  };
  // A lookup of NAME is under way: its query is in the log after line FROM.
  auto lookedUp = [&](size_t from, const std::string& name) {
    return RunUntil([&] {
      for (const std::string& l : LogLines(log, from))
        if ((Has(l, "htons(53)") || Has(l, ":53]")) && Has(l, name.c_str())) return true;
      return false;
    }, std::chrono::milliseconds(kBrowserStartPatienceMs));
  };
  const QString page = QUrl::fromLocalFile(QString::fromStdString(dir.write("page.htm", "<p>local</p>"))).toString();

  // This machine's own server is reached by its address.
  QTcpServer local;
  ASSERT_TRUE(local.listen(QHostAddress::LocalHost, 0));
  int served = 0;
  QObject::connect(&local, &QTcpServer::newConnection, [&] {
    while (QTcpSocket* s = local.nextPendingConnection()) {
      ++served;
      QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
        s->readAll();
        s->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>served</p>");
        s->disconnectFromHost();
      });
    }
  });

  // From its start, with a local page, this machine's server and an address on another host
  // (no load rule here: the resolver alone holds it), the browser looks nothing up and reaches
  // nothing else.
  show(page);
  show(QString("http://127.0.0.1:%1/page.htm").arg(local.serverPort()));
  EXPECT_TRUE(RunUntil([&] { return served > 0; }, std::chrono::milliseconds(kBrowserStartPatienceMs)));
  show("http://qm-other.example/form.htm");
  const std::vector<std::string> first = LogLines(log);
  ASSERT_EQ(ChromiumStarts(first, chromium).size(), 1u) << Joined(first);
  EXPECT_TRUE(Has(ChromiumStarts(first, chromium)[0],
                  "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1, EXCLUDE ::1, "
                  "EXCLUDE qm-own.example\""))
      << ChromiumStarts(first, chromium)[0];
  EXPECT_EQ(Joined(CallsOut(first)), "");

  // The host of the URL in use is looked up, and nothing else.
  show("http://qm-own.example/cgi-bin/t.cgi");
  EXPECT_TRUE(lookedUp(first.size(), "qm-own")) << Joined(LogLines(log, first.size()));
  const std::vector<std::string> own = LogLines(log);
  EXPECT_EQ(Joined(CallsOut({own.begin() + static_cast<std::ptrdiff_t>(first.size()), own.end()}, "qm-own")), "");

  // Another URL in use: the browser is started anew for its host, and the old host is one more
  // host it does not look up.
  host = "qm-new.example";
  show(page);
  const std::vector<std::string> restarted = LogLines(log);
  ASSERT_EQ(ChromiumStarts(restarted, chromium).size(), 2u);
  EXPECT_TRUE(Has(ChromiumStarts(restarted, chromium)[1], "EXCLUDE ::1, EXCLUDE qm-new.example\""))
      << ChromiumStarts(restarted, chromium)[1];
  show("http://qm-own.example/cgi-bin/t.cgi");
  show("http://qm-new.example/cgi-bin/t.cgi");
  EXPECT_TRUE(lookedUp(restarted.size(), "qm-new")) << Joined(LogLines(log, restarted.size()));
  EXPECT_EQ(Joined(CallsOut(LogLines(log, restarted.size()), "qm-new")), "");
}
