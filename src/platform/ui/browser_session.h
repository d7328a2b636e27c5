#pragma once
// The browser of a browser test: a browser started with its own profile and a remote
// debugging port, polled every 500 ms for the address of its page. It opens pages in that
// browser and reports each polled address, so the IDE sees when a form copy is submitted.
//
// No blocking: the port is waited for and the page list asked for on timers and network
// replies, one request at a time, each with a time-out.
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <string>
#include <vector>

class QNetworkReply;

class TBrowserSession : public QObject {
  Q_OBJECT
 public:
  struct TOptions {
    std::string browserCommand;  // the `browser` setting: a program and its arguments, or empty
    std::vector<std::string> candidates{"chromium", "chromium-browser", "google-chrome"};
    std::string profileFolder;   // <DEBUG2>/browser-profile
    bool headless = false;       // tests
    int pollMs = 500;
    int requestTimeoutMs = 2000;
    int portWaitMs = 10000;
    bool closeBrowserOnDestroy = false;
  };

  explicit TBrowserSession(TOptions options, QObject* parent = nullptr);
  ~TBrowserSession() override;

  // Shows URL: a new page of the running browser, else a browser started with it. False when
  // no browser program could be found (the message has been sent).
  bool Open(const QString& url);
  bool Connected() const { return connected_; }
  int Port() const { return port_; }
  // The browser this session started (0 when none runs).
  qint64 BrowserProcessId() const;

 signals:
  // An address of the followed page: each poll's, and the URL of a page opened.
  void addressPolled(const QString& url);
  // Connected or not, after a poll or a failed start; the same state is not sent twice.
  void connectionChanged(bool connected);
  // One message per failure: what was tried and what went wrong.
  void failed(const QString& message);

 private:
  QString PortFilePath() const;
  int ReadPortFile() const;
  void CheckStalePort(const QString& url);
  void StartBrowser(const QString& url);
  void WaitForPort();
  void Poll();
  void OnList(QNetworkReply* reply);
  void OpenInRunning(const QString& url);
  void SetConnected(bool connected);
  void Fail(const QString& message);
  QNetworkReply* Request(const QByteArray& verb, const QString& path);

  TOptions options_;
  QNetworkAccessManager net_;
  QPointer<QProcess> process_;
  QTimer pollTimer_;
  QTimer portTimer_;
  qint64 portWaitStarted_ = 0;
  QString pendingUrl_;       // opened once the port is known
  QString triedPrograms_;
  int port_ = 0;
  bool busy_ = false;        // a page-list request is under way
  bool connected_ = false;
  bool stateSent_ = false;
  QString ownTarget_;
};
