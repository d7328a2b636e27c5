// The browser session against a real headless chromium; skipped when none is installed.
#include "platform/ui/browser_session.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

#include "platform/paths.h"
#include "support/temp_dir.h"

namespace {
QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "browser_session_browser_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  return app ? *app : *QCoreApplication::instance();
}

bool HaveChromium() {
  for (const char* n : {"chromium", "chromium-browser", "google-chrome"})
    if (!FindOnPath(n).empty()) return true;
  return false;
}

// Runs the event loop until DONE holds or LIMITMS passes; true when DONE held.
bool WaitUntil(const std::function<bool()>& done, int limitMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return done();
}

TBrowserSession::TOptions Options(const TempDir& dir) {
  TBrowserSession::TOptions o;
  o.profileFolder = dir.file("browser-profile");
  o.headless = true;
  o.closeBrowserOnDestroy = true;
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
  QString url = QUrl::fromLocalFile(QString::fromStdString(form)).toString();
  ASSERT_TRUE(session.Open(url));
  ASSERT_FALSE(addresses.isEmpty());
  EXPECT_EQ(addresses.first(), url);  // the copy counts as previous even when left at once
  bool submitted = WaitUntil(
      [&] { return !addresses.isEmpty() && addresses.last().contains("res.htm?QMINST=1&QMS=t.cgi&a=x+y"); }, 20000);
  ASSERT_TRUE(submitted) << failure.toStdString() << " last: " << addresses.last().toStdString();
  ASSERT_FALSE(states.empty());
  EXPECT_TRUE(states.back());

  // A page opened in the running browser becomes the followed one.
  std::string second = dir.write("second.htm", "<p>2</p>");
  QString secondUrl = QUrl::fromLocalFile(QString::fromStdString(second)).toString();
  ASSERT_TRUE(session.Open(secondUrl));
  EXPECT_TRUE(WaitUntil([&] { return addresses.last() == secondUrl; }, 10000));

  // Killing the browser: red, while a 50 ms timer keeps firing.
  int ticks = 0;
  QTimer ticker;
  ticker.setInterval(50);
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start();
  ASSERT_GT(session.BrowserProcessId(), 0);
  ::kill(static_cast<pid_t>(session.BrowserProcessId()), SIGKILL);
  EXPECT_TRUE(WaitUntil([&] { return !states.back(); }, 10000));
  // Red may come before the timer's third tick; the loop keeps turning either way.
  EXPECT_TRUE(WaitUntil([&] { return ticks > 2; }, 2000));
}

TEST(BrowserSession, APortThatNeverAnswersIsRed) {
  App();
  TempDir dir;
  QTcpServer silent;  // accepts connections and never answers
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  TBrowserSession::TOptions o = Options(dir);
  std::string profile = o.profileFolder;
  // A stand-in browser that announces the silent port and stays.
  std::string script = dir.write("fake-browser", "#!/bin/sh\nmkdir -p '" + profile + "'\nprintf '" +
                                                     std::to_string(silent.serverPort()) +
                                                     "\\n/devtools/browser/x\\n' > '" + profile +
                                                     "/DevToolsActivePort'\nexec sleep 30\n");
  QFile::setPermissions(QString::fromStdString(script), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  o.browserCommand = script;
  o.requestTimeoutMs = 500;
  TBrowserSession session(o);
  std::vector<bool> states;
  QObject::connect(&session, &TBrowserSession::connectionChanged, [&](bool c) { states.push_back(c); });
  int ticks = 0;
  QTimer ticker;
  ticker.setInterval(50);
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start();
  ASSERT_TRUE(session.Open("file:///nowhere.htm"));
  ASSERT_TRUE(WaitUntil([&] { return session.Port() > 0; }, 5000));
  EXPECT_TRUE(WaitUntil([&] { return !states.empty(); }, 5000));
  ASSERT_FALSE(states.empty());
  EXPECT_FALSE(states.back());
  EXPECT_GT(ticks, 5);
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
