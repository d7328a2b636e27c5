#include "platform/ui/browser_session.h"

#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "platform/paths.h"
#include "platform/ui/text_codec.h"

TBrowserSession::TBrowserSession(TOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {
  pollTimer_.setInterval(options_.pollMs);
  connect(&pollTimer_, &QTimer::timeout, this, &TBrowserSession::Poll);
  portTimer_.setInterval(100);
  connect(&portTimer_, &QTimer::timeout, this, &TBrowserSession::WaitForPort);
}

TBrowserSession::~TBrowserSession() {
  if (process_ && options_.closeBrowserOnDestroy) {
    process_->kill();
    process_->waitForFinished(3000);
  }
  if (process_ && !options_.closeBrowserOnDestroy) process_->setParent(nullptr);  // the browser outlives us
}

qint64 TBrowserSession::BrowserProcessId() const {
  return process_ && process_->state() != QProcess::NotRunning ? process_->processId() : 0;
}

QString TBrowserSession::PortFilePath() const {
  return QDir(DecodePath(options_.profileFolder)).filePath("DevToolsActivePort");
}

int TBrowserSession::ReadPortFile() const {
  QFile f(PortFilePath());
  if (!f.open(QIODevice::ReadOnly)) return 0;
  bool ok = false;
  int port = QString::fromLatin1(f.readLine()).trimmed().toInt(&ok);
  return ok && port > 0 && port < 65536 ? port : 0;
}

QNetworkReply* TBrowserSession::Request(const QByteArray& verb, const QString& path) {
  QNetworkRequest req(QUrl(QString("http://127.0.0.1:%1%2").arg(port_).arg(path)));
  req.setTransferTimeout(options_.requestTimeoutMs);
  return net_.sendCustomRequest(req, verb);
}

bool TBrowserSession::Open(const QString& url) {
  if (port_ > 0) {
    OpenInRunning(url);
    return true;
  }
  if (process_ && process_->state() != QProcess::NotRunning) {
    pendingUrl_ = url;  // still waiting for its port
    return true;
  }
  if (ReadPortFile() > 0) {
    CheckStalePort(url);
    return true;
  }
  StartBrowser(url);
  return !triedPrograms_.isEmpty() && process_;
}

void TBrowserSession::CheckStalePort(const QString& url) {
  // A browser left from an earlier session may still use the profile: take it when it answers.
  port_ = ReadPortFile();
  QNetworkReply* reply = Request("GET", "/json/version");
  connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
    reply->deleteLater();
    if (reply->error() == QNetworkReply::NoError) {
      pollTimer_.start();
      OpenInRunning(url);
      return;
    }
    port_ = 0;
    QFile::remove(PortFilePath());
    StartBrowser(url);
  });
}

void TBrowserSession::StartBrowser(const QString& url) {
  QStringList command;
  QStringList tried;
  if (!options_.browserCommand.empty()) {
    command = QProcess::splitCommand(DecodePath(options_.browserCommand));
    if (!command.isEmpty()) tried << command.first();
  }
  if (command.isEmpty()) {
    for (const auto& name : options_.candidates) {
      tried << DecodePath(name);
      std::string path = FindOnPath(name);
      if (!path.empty()) {
        command << DecodePath(path);
        break;
      }
    }
  }
  triedPrograms_ = tried.join(", ");
  if (command.isEmpty()) {
    Fail(QString("No browser found (tried %1).").arg(triedPrograms_));
    return;
  }
  QDir().mkpath(DecodePath(options_.profileFolder));
  QFile::remove(PortFilePath());
  QString program = command.takeFirst();
  QStringList args = command;
  args << "--user-data-dir=" + DecodePath(options_.profileFolder) << "--remote-debugging-port=0" << "--no-first-run"
       << "--no-default-browser-check";
  if (geteuid() == 0) args << "--no-sandbox";
  if (options_.headless) args << "--headless=new";
  args << url;
  auto* p = new QProcess(this);
  p->setStandardOutputFile(QProcess::nullDevice());
  p->setStandardErrorFile(QProcess::nullDevice());
  process_ = p;
  connect(p, &QProcess::errorOccurred, this, [this, p, program](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart && process_ == p) {
      portTimer_.stop();
      Fail(QString("The browser %1 could not be started.").arg(program));
    }
  });
  pendingUrl_.clear();
  ownTarget_.clear();
  p->start(program, args);
  emit addressPolled(url);  // the form copy is the previous address even if it is left at once
  portWaitStarted_ = QDateTime::currentMSecsSinceEpoch();
  portTimer_.start();
}

void TBrowserSession::WaitForPort() {
  int port = ReadPortFile();
  if (port > 0) {
    portTimer_.stop();
    port_ = port;
    pollTimer_.start();
    Poll();
    if (!pendingUrl_.isEmpty()) OpenInRunning(std::exchange(pendingUrl_, QString()));
    return;
  }
  if (QDateTime::currentMSecsSinceEpoch() - portWaitStarted_ >= options_.portWaitMs) {
    portTimer_.stop();
    Fail(QString("The browser (%1) gave no debugging port within %2 s.")
             .arg(triedPrograms_)
             .arg(options_.portWaitMs / 1000));
  }
}

void TBrowserSession::OpenInRunning(const QString& url) {
  QNetworkReply* reply = Request("PUT", "/json/new?" + QString::fromLatin1(QUrl(url).toEncoded()));
  emit addressPolled(url);
  connect(reply, &QNetworkReply::finished, this, [this, reply] {
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
      SetConnected(false);
      return;
    }
    QJsonObject o = QJsonDocument::fromJson(reply->readAll()).object();
    if (o.contains("id")) ownTarget_ = o.value("id").toString();
  });
}

void TBrowserSession::Poll() {
  if (busy_ || port_ <= 0) return;
  busy_ = true;
  QNetworkReply* reply = Request("GET", "/json/list");
  connect(reply, &QNetworkReply::finished, this, [this, reply] { OnList(reply); });
}

void TBrowserSession::OnList(QNetworkReply* reply) {
  reply->deleteLater();
  busy_ = false;
  if (reply->error() != QNetworkReply::NoError) {
    SetConnected(false);
    return;
  }
  QJsonArray list = QJsonDocument::fromJson(reply->readAll()).array();
  QJsonObject chosen;
  for (const auto& v : list) {
    QJsonObject o = v.toObject();
    if (!ownTarget_.isEmpty() && o.value("id").toString() == ownTarget_) {
      chosen = o;
      break;
    }
  }
  if (chosen.isEmpty()) {
    for (const auto& v : list) {
      QJsonObject o = v.toObject();
      if (o.value("type").toString() == "page") {
        chosen = o;
        ownTarget_ = o.value("id").toString();
        break;
      }
    }
  }
  SetConnected(true);
  if (!chosen.isEmpty()) emit addressPolled(chosen.value("url").toString());
}

void TBrowserSession::SetConnected(bool connected) {
  if (!connected) {
    // The browser went away: the next Open starts afresh.
    if (!process_ || process_->state() == QProcess::NotRunning) {
      port_ = 0;
      pollTimer_.stop();
    }
  }
  if (stateSent_ && connected_ == connected) return;
  stateSent_ = true;
  connected_ = connected;
  emit connectionChanged(connected);
}

void TBrowserSession::Fail(const QString& message) {
  SetConnected(false);
  emit failed(message);
}
