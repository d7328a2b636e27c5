#pragma once
// The browser of a browser test: a browser started with its own profile and driven over a
// pair of pipes (the remote-debugging protocol on its descriptors 3 and 4), polled every
// 500 ms for the addresses of its tabs. It opens pages in one tab of that browser, the one the
// test is kept to (the tab of the last page opened, unless the caller names another), and
// reports each polled address of every tab, so the IDE sees when a form copy is submitted,
// in whichever tab. Nothing listens on a port: only this process can reach the browser.
//
// With a load rule, every request of the browser waits for the rule's word (the protocol's
// request interception), and one to an address the rule refuses is failed before anything
// goes out; the profile has the browser's network prediction off, so no page makes it
// connect ahead to a host (preconnect, DNS prefetch). The browser's own services (updates,
// sign-in, safe browsing, ...) are switched off, and its resolver knows no host but localhost
// and the one of the URL in use, so nothing else is looked up or reached.
//
// No blocking: every command is answered through the event loop, one poll at a time, each
// with a time-out. The browser runs in a process group of its own, which ends with the
// session (the browser would quit anyway once its pipes close).
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/devtools_pipe.h"

class TBrowserSession : public QObject {
  Q_OBJECT
 public:
  struct TOptions {
    std::string browserCommand;  // the `browser` setting: a program and its arguments, or empty
    std::vector<std::string> candidates{"chromium", "chromium-browser", "google-chrome"};
    std::string profileFolder;   // <DEBUG2>/browser-profile
    bool headless = false;       // tests
    int pollMs = 500;
    int requestTimeoutMs = 2000;  // a poll of a browser that has answered before
    int startWaitMs = 10000;      // the first answer of a browser just started
    // The addresses the browser may load; none: every address.
    std::function<bool(const QString& url)> mayLoad;
    // The one host besides this machine (localhost, 127.0.0.1, ::1) that the browser's resolver
    // lets pass (the host of the URL in use, an IPv6 address without brackets; empty: none),
    // asked at each start: every other host fails unresolved. Asked again at each Open: a
    // browser started for another host is started anew.
    std::function<std::string()> ownHost;
  };

  explicit TBrowserSession(TOptions options, QObject* parent = nullptr);
  ~TBrowserSession() override;

  // Shows URL in the tab TAB of the running browser when it has that tab, else in the tab the
  // test is kept to (a new one when the browser has none), else in a browser started for it;
  // that tab is the one the test is kept to from then on, and comes to the front. When the tab
  // shows REPLACING (not empty), URL takes its place in the tab's history. False when no
  // browser program could be found (the message has been sent; when the browser before must
  // end first, the start and any message come once it has).
  bool Open(const QString& url, const QString& tab = {}, const QString& replacing = {});
  bool Connected() const { return connected_; }
  // The browser this session started (0 when none runs).
  qint64 BrowserProcessId() const;
  // The tabs (page targets) the browser showed at the last poll.
  int TabCount() const { return static_cast<int>(tabs_.size()); }
  // Sends METHOD with PARAMS to the tab the test is kept to, as a user's input would reach it (tests
  // click and type there); ANSWER gets what comes back, not OK when no page is followed.
  void SendToPage(const QString& method, const QJsonObject& params, TDevToolsPipe::TAnswer answer);

 signals:
  // An address of the tab TAB, which the tab OPENER opened (empty when none): each poll's, and
  // the URL of a page opened.
  void addressPolled(const QString& url, const QString& tab, const QString& opener);
  // Connected or not, after a poll or a failed start; the same state is not sent twice.
  void connectionChanged(bool connected);
  // One message per failure: what was tried and what went wrong.
  void failed(const QString& message);
  // The browser that answered has ended by itself (the user closed it): the keys may come back.
  void browserClosed();

 private:
  void StartBrowser(const QString& url);
  void Ask(int timeoutMs);
  void OnTargets(bool ok, const QJsonObject& result);
  void NoAnswer();
  void OpenInRunning(const QString& url, const QString& tab, const QString& replacing = {});
  void Navigate(const QString& tab, const QString& url);
  // URL in place of REPLACING, when the tab still shows it; else as Navigate.
  void Replace(const QString& tab, const QString& url, const QString& replacing);
  void OnEvent(const QString& method, const QJsonObject& params, const QString& sessionId);
  // The profile's preferences with network prediction off.
  void PreparePreferences();
  void BrowserEnded();
  void EndBrowser();
  void SetConnected(bool connected);
  void Fail(const QString& message);

  TOptions options_;
  TDevToolsPipe pipe_;
  QPointer<QProcess> process_;
  QPointer<QProcess> ending_;  // the browser ended last, until it is gone
  qint64 group_ = 0;         // the browser's process group
  QTimer pollTimer_;
  QTimer answerTimer_;       // the time-out of the poll under way
  int askId_ = 0;            // the poll under way, 0 when none
  bool answered_ = false;    // the browser has answered since it started
  QString pendingUrl_;       // opened once the browser answers
  QString pendingTab_;
  std::string startedHost_;  // the ownHost the running browser was started with
  QString triedPrograms_;
  bool connected_ = false;
  bool stateSent_ = false;
  QString ownTarget_;    // the tab the test is kept to
  QStringList tabs_;     // the page targets of the last poll
  std::map<QString, QString> sessions_;  // the protocol session attached to each tab
  std::map<QString, QStringList> eventUrls_;  // the last pages each tab reported as events
  // The pages opened, counted, and the count when the poll under way was asked: a poll asked
  // before a tab's last page was opened there is not that tab's address.
  quint64 opens_ = 0;
  quint64 askedAtOpen_ = 0;
  QHash<QString, quint64> openedAt_;
};
