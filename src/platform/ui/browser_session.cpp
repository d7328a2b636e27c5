#include "platform/ui/browser_session.h"

#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <utility>

#include "platform/paths.h"
#include "platform/ui/text_codec.h"

TBrowserSession::TBrowserSession(TOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {
  pollTimer_.setInterval(options_.pollMs);
  connect(&pollTimer_, &QTimer::timeout, this, [this] { Ask(options_.requestTimeoutMs); });
  answerTimer_.setSingleShot(true);
  connect(&answerTimer_, &QTimer::timeout, this, &TBrowserSession::NoAnswer);
  connect(&pipe_, &TDevToolsPipe::closed, this, &TBrowserSession::BrowserEnded);
}

TBrowserSession::~TBrowserSession() {
  // Its pipes closed, the browser quits by itself (and so leaves its profile tidy); whatever
  // is still there after a moment is ended.
  pipe_.Close();
  if (process_) {
    process_->disconnect(this);
    process_->waitForFinished(5000);
  }
  EndBrowser();
  // Browsers ended here or before and not yet reaped: killed, they go at once.
  for (QProcess* ended : findChildren<QProcess*>())
    if (ended->state() != QProcess::NotRunning) ended->waitForFinished(1000);
}

qint64 TBrowserSession::BrowserProcessId() const {
  return process_ && process_->state() != QProcess::NotRunning ? process_->processId() : 0;
}

void TBrowserSession::SendToPage(const QString& method, const QJsonObject& params, TDevToolsPipe::TAnswer answer) {
  if (ownTarget_.isEmpty() || !pipe_.IsOpen()) {
    answer(false, {});
    return;
  }
  if (pageTarget_ == ownTarget_ && !pageSession_.isEmpty()) {
    pipe_.Send(method, params, std::move(answer), pageSession_);
    return;
  }
  const QString target = ownTarget_;
  pipe_.Send("Target.attachToTarget", {{"targetId", target}, {"flatten", true}},
             [this, target, method, params, answer = std::move(answer)](bool ok, const QJsonObject& result) {
               if (!ok) {
                 answer(false, result);
                 return;
               }
               pageTarget_ = target;
               pageSession_ = result.value("sessionId").toString();
               pipe_.Send(method, params, answer, pageSession_);
             });
}

bool TBrowserSession::Open(const QString& url) {
  if (answered_) {
    OpenInRunning(url);
    return true;
  }
  if (process_) {
    pendingUrl_ = url;  // still waiting for its first answer
    return true;
  }
  StartBrowser(url);
  return process_ != nullptr;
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
  QString program = command.takeFirst();
  QStringList args = command;
  args << "--user-data-dir=" + DecodePath(options_.profileFolder) << "--remote-debugging-pipe" << "--no-first-run"
       << "--no-default-browser-check";
  if (geteuid() == 0) args << "--no-sandbox";
  if (options_.headless) args << "--headless=new";
  args << url;
  auto* p = new QProcess(this);
  p->setStandardOutputFile(QProcess::nullDevice());
  p->setStandardErrorFile(QProcess::nullDevice());
  QString error;
  // A group of its own, so that ending it ends the browser's helper processes too.
  if (!pipe_.Attach(*p, [] { ::setpgid(0, 0); }, &error)) {
    delete p;
    Fail(QString("The browser %1 could not be started: %2").arg(program, error));
    return;
  }
  process_ = p;
  connect(p, &QProcess::errorOccurred, this, [this, p, program](QProcess::ProcessError e) {
    if (e != QProcess::FailedToStart || process_ != p) return;
    EndBrowser();
    Fail(QString("The browser %1 could not be started.").arg(program));
  });
  connect(p, &QProcess::finished, this, [this, p] {
    if (process_ == p) BrowserEnded();
  });
  p->start(program, args);
  pipe_.Forked();
  if (process_ != p) return;  // it could not be started
  group_ = p->processId();
  emit addressPolled(url);  // the form copy is the previous address even if it is left at once
  Ask(options_.startWaitMs);
}

void TBrowserSession::Ask(int timeoutMs) {
  if (askId_ != 0 || !pipe_.IsOpen()) return;
  askId_ = pipe_.Send("Target.getTargets", {}, [this](bool ok, const QJsonObject& result) { OnTargets(ok, result); });
  answerTimer_.start(timeoutMs);
}

void TBrowserSession::OnTargets(bool ok, const QJsonObject& result) {
  askId_ = 0;
  answerTimer_.stop();
  const bool first = !answered_;
  answered_ = true;
  if (first) pollTimer_.start();
  if (!ok) {
    SetConnected(false);
  } else {
    const QJsonArray targets = result.value("targetInfos").toArray();
    QJsonObject chosen;
    for (const auto& v : targets) {
      QJsonObject o = v.toObject();
      if (!ownTarget_.isEmpty() && o.value("targetId").toString() == ownTarget_) {
        chosen = o;
        break;
      }
    }
    if (chosen.isEmpty()) {
      for (const auto& v : targets) {
        QJsonObject o = v.toObject();
        if (o.value("type").toString() == "page") {
          chosen = o;
          ownTarget_ = o.value("targetId").toString();
          break;
        }
      }
    }
    SetConnected(true);
    if (!chosen.isEmpty()) emit addressPolled(chosen.value("url").toString());
  }
  if (first && !pendingUrl_.isEmpty()) OpenInRunning(std::exchange(pendingUrl_, QString()));
}

void TBrowserSession::NoAnswer() {
  pipe_.Forget(askId_);
  askId_ = 0;
  if (answered_) {
    SetConnected(false);  // the next poll asks again
    return;
  }
  // A browser that never answers is of no use: it is ended, and the next Open starts afresh.
  EndBrowser();
  Fail(QString("The browser (%1) did not answer within %2 s.").arg(triedPrograms_).arg(options_.startWaitMs / 1000));
}

void TBrowserSession::OpenInRunning(const QString& url) {
  emit addressPolled(url);
  pipe_.Send("Target.createTarget", {{"url", url}}, [this](bool ok, const QJsonObject& result) {
    if (!ok) {
      SetConnected(false);
      return;
    }
    ownTarget_ = result.value("targetId").toString();
  });
}

void TBrowserSession::BrowserEnded() {
  const bool answered = answered_;
  EndBrowser();
  if (answered) {
    SetConnected(false);  // the next Open starts afresh
    emit browserClosed();
  } else
    Fail(QString("The browser (%1) ended before it answered.").arg(triedPrograms_));
}

void TBrowserSession::EndBrowser() {
  pollTimer_.stop();
  answerTimer_.stop();
  askId_ = 0;
  answered_ = false;
  pendingUrl_.clear();
  ownTarget_.clear();
  pageTarget_.clear();
  pageSession_.clear();
  pipe_.Close();
  // The whole group: the browser's helpers end with it. Never a group below 2.
  if (group_ >= 2) ::kill(static_cast<pid_t>(-group_), SIGKILL);
  group_ = 0;
  if (QProcess* p = process_) {
    process_ = nullptr;
    p->disconnect(this);
    if (p->state() == QProcess::NotRunning) {
      p->deleteLater();
    } else {
      connect(p, &QProcess::finished, p, &QObject::deleteLater);
      p->kill();
    }
  }
}

void TBrowserSession::SetConnected(bool connected) {
  if (stateSent_ && connected_ == connected) return;
  stateSent_ = true;
  connected_ = connected;
  emit connectionChanged(connected);
}

void TBrowserSession::Fail(const QString& message) {
  SetConnected(false);
  emit failed(message);
}
