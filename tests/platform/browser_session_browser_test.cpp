// The browser session against a real headless chromium; skipped when none is installed.
#include "platform/ui/browser_session.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/paths.h"
#include "support/process_tree.h"
#include "support/have_chromium.h"
#include "support/run_until.h"
#include "support/temp_dir.h"

namespace {
QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "browser_session_browser_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  return app ? *app : *QCoreApplication::instance();
}


TBrowserSession::TOptions Options(const TempDir& dir) {
  TBrowserSession::TOptions o;
  o.profileFolder = dir.file("browser-profile");
  o.headless = true;
  o.startWaitMs = kBrowserStartPatienceMs;
  return o;
}
}  // namespace

TEST(BrowserSession, FollowsASubmissionAndTurnsRedWhenTheBrowserIsKilled) {
  App();
  if (!HaveChromium()) GTEST_SKIP() << "no chromium installed";
  TempDir dir;
  dir.write("res.htm", "<p>done</p>");
  std::string form = dir.write(
      "qmform.htm",
      "<form action=\"res.htm\" method=GET><input name=QMINST type=hidden value=1>"
      "<input name=QMS type=hidden value=\"t.cgi\"><input name=a value=\"x y\"></form>"
      "<script>document.forms[0].submit()</script>");
  TBrowserSession session(Options(dir));
  QStringList addresses;
  std::vector<bool> states;
  QString failure;
  QObject::connect(&session, &TBrowserSession::addressPolled, [&](const QString& u) { addresses << u; });
  QObject::connect(&session, &TBrowserSession::connectionChanged, [&](bool c) { states.push_back(c); });
  QObject::connect(&session, &TBrowserSession::failed, [&](const QString& m) { failure = m; });
  int closed = 0;
  QObject::connect(&session, &TBrowserSession::browserClosed, [&] { ++closed; });
  QString url = QUrl::fromLocalFile(QString::fromStdString(form)).toString();
  ASSERT_TRUE(session.Open(url));
  // The page is opened once the browser answers, and reported before it loads: the copy
  // counts as previous even when left at once.
  ASSERT_TRUE(RunUntil([&] { return addresses.contains(url); }, std::chrono::milliseconds(20000)));
  EXPECT_FALSE(addresses.mid(0, addresses.indexOf(url)).join(' ').contains("res.htm"));
  bool submitted = RunUntil(
      [&] { return !addresses.isEmpty() && addresses.last().contains("res.htm?QMINST=1&QMS=t.cgi&a=x+y"); }, std::chrono::milliseconds(20000));
  ASSERT_TRUE(submitted) << failure.toStdString() << " last: " << addresses.last().toStdString();
  ASSERT_FALSE(states.empty());
  EXPECT_TRUE(states.back());

  // A page opened in the running browser becomes the followed one.
  std::string second = dir.write("second.htm", "<p>2</p>");
  QString secondUrl = QUrl::fromLocalFile(QString::fromStdString(second)).toString();
  ASSERT_TRUE(session.Open(secondUrl));
  EXPECT_TRUE(RunUntil([&] { return addresses.last() == secondUrl; }, std::chrono::milliseconds(10000)));

  // Killing the browser: red, while a 50 ms timer keeps firing, and its helpers end with it.
  int ticks = 0;
  QTimer ticker;
  ticker.setInterval(50);
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start();
  ASSERT_GT(session.BrowserProcessId(), 0);
  const std::vector<int> tree = ProcessTree(static_cast<int>(session.BrowserProcessId()));
  ASSERT_GT(tree.size(), 1u);
  ::kill(static_cast<pid_t>(session.BrowserProcessId()), SIGKILL);
  EXPECT_TRUE(RunUntil([&] { return !states.back(); }, std::chrono::milliseconds(10000)));
  // Red may come before the timer's third tick; the loop keeps turning either way.
  EXPECT_TRUE(RunUntil([&] { return ticks > 2; }, std::chrono::milliseconds(2000)));
  EXPECT_TRUE(RunUntil([&] { return std::none_of(tree.begin(), tree.end(), ProcessRuns); }, std::chrono::milliseconds(10000)));
  EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
  EXPECT_EQ(closed, 1);  // the IDE hears of it once, to take the keys back
}

TEST(BrowserSession, NoTcpSocketListensInTheBrowsersProcesses) {
  App();
  if (!HaveChromium()) GTEST_SKIP() << "no chromium installed";
  {
    // The probe finds a socket this process listens on, so finding none below means something.
    const int own = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(own, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    ASSERT_EQ(::listen(own, 1), 0);
    EXPECT_EQ(ListeningTcpSockets({::getpid()}).size(), 1u);
    ::close(own);
  }
  TempDir dir;
  const QString url = QUrl::fromLocalFile(QString::fromStdString(dir.write("page.htm", "<p>1</p>"))).toString();
  std::vector<int> tree;
  {
    TBrowserSession session(Options(dir));
    QStringList addresses;
    QObject::connect(&session, &TBrowserSession::addressPolled, [&](const QString& u) { addresses << u; });
    ASSERT_TRUE(session.Open(url));
    // Answering polls: the browser is up with everything it opens for being driven.
    ASSERT_TRUE(RunUntil([&] { return session.Connected() && addresses.count(url) > 1; }, std::chrono::milliseconds(20000)))
        << addresses.join(' ').toStdString();
    tree = ProcessTree(static_cast<int>(session.BrowserProcessId()));
    ASSERT_FALSE(tree.empty());
    const std::vector<std::string> listening = ListeningTcpSockets(tree);
    EXPECT_TRUE(listening.empty()) << ::testing::PrintToString(listening);
  }
  // The session's end is the browser's, children and all.
  EXPECT_TRUE(RunUntil([&] { return std::none_of(tree.begin(), tree.end(), ProcessRuns); }, std::chrono::milliseconds(10000)));
}

// A page the IDE opens in a tab is that tab's address from then on: a poll answered while the
// page is still on its way (its server has not answered yet) does not report the page the tab
// showed before, which the IDE would take for the user's return to it.
TEST(BrowserSession, APageOnItsWayHidesTheOneBeforeIt) {
  App();
  if (!HaveChromium()) GTEST_SKIP() << "no chromium installed";
  TempDir dir;
  QTcpServer slow;  // takes the request and answers only when the test ends
  ASSERT_TRUE(slow.listen(QHostAddress::LocalHost, 0));
  std::vector<QTcpSocket*> held;
  QObject::connect(&slow, &QTcpServer::newConnection, [&] {
    while (QTcpSocket* s = slow.nextPendingConnection()) held.push_back(s);
  });
  TBrowserSession::TOptions o = Options(dir);
  o.pollMs = 50;
  TBrowserSession session(o);
  QStringList addresses;
  QObject::connect(&session, &TBrowserSession::addressPolled, [&](const QString& u) { addresses << u; });
  const QString first = QUrl::fromLocalFile(QString::fromStdString(dir.write("first.htm", "<p>1</p>"))).toString();
  const QString before = QUrl::fromLocalFile(QString::fromStdString(dir.write("before.htm", "<p>2</p>"))).toString();
  ASSERT_TRUE(session.Open(first));
  ASSERT_TRUE(RunUntil([&] { return addresses.count(first) > 1; }, std::chrono::milliseconds(20000)));
  ASSERT_TRUE(session.Open(before));
  ASSERT_TRUE(RunUntil([&] { return addresses.count(before) > 1; }, std::chrono::milliseconds(10000)));

  const QString onItsWay = QString("http://127.0.0.1:%1/answer.htm").arg(slow.serverPort());
  ASSERT_TRUE(session.Open(onItsWay));
  const qsizetype from = addresses.lastIndexOf(onItsWay);
  ASSERT_GE(from, 0);
  // The request has reached the server, and several polls have been answered since.
  ASSERT_TRUE(RunUntil([&] { return !held.empty() && addresses.size() > from + 6; }, std::chrono::milliseconds(10000)))
      << addresses.join(' ').toStdString();
  EXPECT_FALSE(addresses.mid(from).contains(before)) << addresses.mid(from).join(' ').toStdString();
}

// A browser that answers a poll late: the poll was asked before the IDE opened a page in the
// tab, its answer comes after. The tab's address is the page opened, not the one the late
// answer names (the IDE would take that for the user's return to the page before, and a form
// sent from there for a new submission).
TEST(BrowserSession, APollAskedBeforeAnOpenDoesNotReportThePageBefore) {
  App();
  TempDir dir;
  // Speaks the pipe as a browser does, with one tab; while the file "hold" exists, its next
  // poll is answered only after the next request, with the address the tab had when asked.
  const std::string hold = dir.file("hold");
  TBrowserSession::TOptions o = Options(dir);
  o.browserCommand = "perl " + dir.write("fake-browser.pl", R"(use strict; use warnings; use JSON::PP;
my $hold = shift;
open(my $in, '<&=', 3) or die; open(my $out, '>&=', 4) or die; $out->autoflush(1);
my $url = 'about:blank'; my @held; local $/ = "\0";
sub answer { print $out encode_json($_[0]) . "\0" }
while (my $m = <$in>) {
  chomp $m; my $r = decode_json($m); my ($id, $method) = ($r->{id}, $r->{method});
  if ($method eq 'Target.getTargets') {
    my $a = {id => $id, result => {targetInfos => [{type => 'page', targetId => 'T1', url => $url}]}};
    if (-e $hold && !@held) { unlink $hold; push @held, $a; next }
    answer($a); next;
  }
  answer($_) for splice @held;
  if ($method eq 'Target.attachToTarget') { answer({id => $id, result => {sessionId => 'S1'}}) }
  elsif ($method eq 'Page.navigate') { $url = $r->{params}{url}; answer({id => $id, result => {frameId => 'F'}}) }
  else { answer({id => $id, result => {}}) }
}
)");
  o.browserCommand += " " + hold;
  o.pollMs = 20;
  TBrowserSession session(o);
  QStringList addresses;
  QObject::connect(&session, &TBrowserSession::addressPolled, [&](const QString& u) { addresses << u; });
  const QString before = "file:///before.htm", opened = "file:///opened.htm";
  ASSERT_TRUE(session.Open(before));
  ASSERT_TRUE(RunUntil([&] { return addresses.count(before) > 1; }, std::chrono::milliseconds(10000)))
      << addresses.join(' ').toStdString();
  dir.write("hold", "");
  ASSERT_TRUE(RunUntil([&] { return !std::filesystem::exists(hold); }, std::chrono::milliseconds(10000)));
  ASSERT_TRUE(session.Open(opened));
  const qsizetype from = addresses.lastIndexOf(opened);
  ASSERT_GE(from, 0);
  ASSERT_TRUE(RunUntil([&] { return addresses.count(opened) > 3; }, std::chrono::milliseconds(10000)))
      << addresses.join(' ').toStdString();
  EXPECT_FALSE(addresses.mid(from).contains(before)) << addresses.mid(from).join(' ').toStdString();
}

// Stand-ins for a browser: one that holds its pipe ends and never answers, one that ends
// before it answers. Either is red with one message naming it, the loop keeps turning while
// it is awaited, and nothing of it is left running.
TEST(BrowserSession, ABrowserThatGivesNoAnswerIsRedAndEnded) {
  App();
  struct TCase {
    const char* body;
    const char* message;
    bool awaited;
  };
  const TCase cases[] = {
      {"exec sleep 30", "did not answer within 1 s", true},
      {"exit 0", "ended before it answered", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.body);
    TempDir dir;
    TBrowserSession::TOptions o = Options(dir);
    o.browserCommand = dir.write("fake-browser", std::string("#!/bin/sh\n") + c.body + "\n");
    QFile::setPermissions(QString::fromStdString(o.browserCommand), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    o.startWaitMs = 1000;
    TBrowserSession session(o);
    std::vector<bool> states;
    QStringList messages;
    QObject::connect(&session, &TBrowserSession::connectionChanged, [&](bool on) { states.push_back(on); });
    QObject::connect(&session, &TBrowserSession::failed, [&](const QString& m) { messages << m; });
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(50);
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start();
    ASSERT_TRUE(session.Open("file:///nowhere.htm"));
    const int pid = static_cast<int>(session.BrowserProcessId());
    ASSERT_TRUE(RunUntil([&] { return !messages.isEmpty(); }, std::chrono::milliseconds(10000)));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(c.message)) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QString::fromStdString(o.browserCommand))) << messages[0].toStdString();
    ASSERT_FALSE(states.empty());
    EXPECT_FALSE(states.back());
    EXPECT_FALSE(session.Connected());
    if (c.awaited) {
      EXPECT_GT(ticks, 5);
    }
    EXPECT_TRUE(RunUntil([&] { return !ProcessRuns(pid); }, std::chrono::milliseconds(5000)));
    EXPECT_EQ(session.BrowserProcessId(), 0);
    EXPECT_EQ(messages.size(), 1);
  }
}

TEST(BrowserSession, NoProgramIsOneMessageNamingWhatWasTried) {
  App();
  TempDir dir;
  TBrowserSession::TOptions o = Options(dir);
  o.candidates = {"no-such-browser-a", "no-such-browser-b"};
  TBrowserSession session(o);
  QStringList messages;
  QObject::connect(&session, &TBrowserSession::failed, [&](const QString& m) { messages << m; });
  EXPECT_FALSE(session.Open("file:///x.htm"));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("no-such-browser-a, no-such-browser-b"));
  EXPECT_FALSE(session.Connected());
}
