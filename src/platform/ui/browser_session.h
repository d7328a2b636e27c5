#pragma once
// The browser of a browser test: a browser started with its own profile and driven over a
// pair of pipes (the remote-debugging protocol on its descriptors 3 and 4), polled every
// 500 ms for the address of its page. It opens pages in that browser and reports each polled
// address, so the IDE sees when a form copy is submitted. Nothing listens on a port: only
// this process can reach the browser.
//
// No blocking: every command is answered through the event loop, one poll at a time, each
// with a time-out. The browser runs in a process group of its own, which ends with the
// session (the browser would quit anyway once its pipes close).
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QTimer>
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
  };

  explicit TBrowserSession(TOptions options, QObject* parent = nullptr);
  ~TBrowserSession() override;

  // Shows URL: a new page of the running browser, else a browser started with it. False when
  // no browser program could be found (the message has been sent).
  bool Open(const QString& url);
  bool Connected() const { return connected_; }
  // The browser this session started (0 when none runs).
  qint64 BrowserProcessId() const;
  // Sends METHOD with PARAMS to the followed page, as a user's input would reach it (tests
  // click and type there); ANSWER gets what comes back, not OK when no page is followed.
  void SendToPage(const QString& method, const QJsonObject& params, TDevToolsPipe::TAnswer answer);

 signals:
  // An address of the followed page: each poll's, and the URL of a page opened.
  void addressPolled(const QString& url);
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
  void OpenInRunning(const QString& url);
  void BrowserEnded();
  void EndBrowser();
  void SetConnected(bool connected);
  void Fail(const QString& message);

  TOptions options_;
  TDevToolsPipe pipe_;
  QPointer<QProcess> process_;
  qint64 group_ = 0;         // the browser's process group
  QTimer pollTimer_;
  QTimer answerTimer_;       // the time-out of the poll under way
  int askId_ = 0;            // the poll under way, 0 when none
  bool answered_ = false;    // the browser has answered since it started
  QString pendingUrl_;       // opened once the browser answers
  QString triedPrograms_;
  bool connected_ = false;
  bool stateSent_ = false;
  QString ownTarget_;
  QString pageSession_;  // the protocol session on pageTarget_, for SendToPage
  QString pageTarget_;
};
