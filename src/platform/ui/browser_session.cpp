#include "platform/ui/browser_session.h"

#include <signal.h>
#include <unistd.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <utility>

#include "platform/paths.h"
#include "platform/private_files.h"
#include "platform/ui/text_codec.h"

TBrowserSession::TBrowserSession(TOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {
  pollTimer_.setInterval(options_.pollMs);
  connect(&pollTimer_, &QTimer::timeout, this, [this] { Ask(options_.requestTimeoutMs); });
  answerTimer_.setSingleShot(true);
  connect(&answerTimer_, &QTimer::timeout, this, &TBrowserSession::NoAnswer);
  connect(&pipe_, &TDevToolsPipe::closed, this, &TBrowserSession::BrowserEnded);
  connect(&pipe_, &TDevToolsPipe::event, this, &TBrowserSession::OnEvent);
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
  const QString target = ownTarget_;
  if (const auto it = sessions_.find(target); it != sessions_.end()) {
    pipe_.Send(method, params, std::move(answer), it->second);
    return;
  }
  pipe_.Send("Target.attachToTarget", {{"targetId", target}, {"flatten", true}},
             [this, target, method, params, answer = std::move(answer)](bool ok, const QJsonObject& result) {
               if (!ok) {
                 answer(false, result);
                 return;
               }
               const QString session = result.value("sessionId").toString();
               sessions_[target] = session;
               // The tab the test is kept to reports each page it shows as an event: a poll
               // could miss a page that is left at once (Back, then Send).
               pipe_.Send("Page.enable", {}, [](bool, const QJsonObject&) {}, session);
               pipe_.Send(method, params, answer, session);
             });
}

bool TBrowserSession::Open(const QString& url, const QString& tab, const QString& replacing) {
  // The resolver's rule is fixed at the browser's start: another host needs another browser.
  if (process_ && options_.ownHost && options_.ownHost() != startedHost_) EndBrowser();
  if (answered_) {
    OpenInRunning(url, tab, replacing);
    return true;
  }
  // Still waiting for the browser's first answer, or for the one before to be gone (it holds
  // the profile: a browser started on it would hand the page over to it and quit).
  if (process_ || ending_) {
    pendingUrl_ = url;
    pendingTab_ = tab;
    return true;
  }
  StartBrowser(url);
  return process_ != nullptr;
}

void TBrowserSession::PreparePreferences() {
  // Chromium keeps its preferences in the profile's "Default" folder; kept across starts, they
  // are read and written back with network prediction off.
  const QString folder = DecodePath(options_.profileFolder) + "/Default";
  MakePrivateFolder(EncodePath(folder));
  QFile file(folder + "/Preferences");
  QJsonObject prefs;
  if (file.open(QIODevice::ReadOnly)) {
    prefs = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
  }
  QJsonObject net = prefs.value("net").toObject();
  net["network_prediction_options"] = 2;  // never: no preconnect, no DNS prefetch
  prefs["net"] = net;
  WritePrivateFile(EncodePath(file.fileName()), QJsonDocument(prefs).toJson().toStdString());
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
  MakePrivateFolder(options_.profileFolder);
  PreparePreferences();
  QString program = command.takeFirst();
  QStringList args = command;
  args << "--user-data-dir=" + DecodePath(options_.profileFolder) << "--remote-debugging-pipe" << "--no-first-run"
       << "--no-default-browser-check";
  // The browser's own services stay off, and whatever still asks for another host finds no
  // address: the resolver passes this machine and the host of the URL in use alone (the rule
  // holds IP addresses too). No proxy: a proxy would look the names up instead.
  startedHost_ = options_.ownHost ? options_.ownHost() : std::string();
  QString rules = "MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1, EXCLUDE ::1";
  if (!startedHost_.empty()) rules += ", EXCLUDE " + DecodeText(startedHost_);
  args << "--host-resolver-rules=" + rules << "--no-proxy-server" << "--disable-background-networking"
       << "--disable-component-update" << "--no-pings" << "--disable-sync" << "--disable-extensions"
       << "--disable-default-apps" << "--disable-client-side-phishing-detection"
       << "--safebrowsing-disable-auto-update" << "--disable-domain-reliability" << "--disable-breakpad"
       << "--metrics-recording-only" << "--disable-field-trial-config" << "--no-service-autorun"
       << "--disable-features=OptimizationHints,OptimizationHintsFetching,OptimizationGuideModelDownloading,"
          "Translate,MediaRouter,DialMediaRouteProvider,AutofillServerCommunication,"
          "CertificateTransparencyComponentUpdater,InterestFeedContentSuggestions,NetworkTimeServiceQuerying";
  if (geteuid() == 0) args << "--no-sandbox";
  if (options_.headless) args << "--headless=new";
  // The page is opened once the browser answers, when its requests already wait for the rule.
  args << "about:blank";
  pendingUrl_ = url;
  pendingTab_.clear();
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
  if (options_.mayLoad)
    pipe_.Send("Fetch.enable", {{"patterns", QJsonArray{QJsonObject{{"urlPattern", "*"}}}}},
               [](bool, const QJsonObject&) {});
  Ask(options_.startWaitMs);
}

void TBrowserSession::Ask(int timeoutMs) {
  if (askId_ != 0 || !pipe_.IsOpen()) return;
  askedAtOpen_ = opens_;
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
    tabs_.clear();
    for (const auto& v : targets) {
      const QJsonObject o = v.toObject();
      if (o.value("type").toString() == "page") tabs_ << o.value("targetId").toString();
    }
    if (!tabs_.contains(ownTarget_)) ownTarget_ = tabs_.isEmpty() ? QString() : tabs_.first();
    SetConnected(true);
    // A tab that reports its pages as events may answer a poll with an address older than its
    // last event: one it reported before the last is passed over.
    for (const auto& v : targets) {
      const QJsonObject o = v.toObject();
      if (o.value("type").toString() != "page") continue;
      const QString tab = o.value("targetId").toString();
      const QString url = o.value("url").toString();
      const QStringList& seen = eventUrls_[tab];
      if (seen.contains(url) && seen.last() != url) continue;
      // Asked before the IDE opened a page there: the answer names the page before it.
      if (openedAt_.value(tab) > askedAtOpen_) continue;
      emit addressPolled(url, tab, o.value("openerId").toString());
    }
  }
  if (first && !pendingUrl_.isEmpty()) OpenInRunning(std::exchange(pendingUrl_, QString()), pendingTab_);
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

void TBrowserSession::OpenInRunning(const QString& url, const QString& tab, const QString& replacing) {
  const QString target = tabs_.contains(tab) ? tab : ownTarget_;
  if (target.isEmpty()) {
    emit addressPolled(url, {}, {});
    pipe_.Send("Target.createTarget", {{"url", url}}, [this](bool ok, const QJsonObject& result) {
      if (!ok) {
        SetConnected(false);
        return;
      }
      ownTarget_ = result.value("targetId").toString();
    });
    return;
  }
  ownTarget_ = target;
  openedAt_[target] = ++opens_;
  // The page opened is the tab's previous address, even if it is left at once.
  emit addressPolled(url, target, {});
  if (replacing.isEmpty())
    Navigate(target, url);
  else
    Replace(target, url, replacing);
  // The user sees the page: another tab in front would hide it.
  pipe_.Send("Target.activateTarget", {{"targetId", target}}, [](bool, const QJsonObject&) {});
}

void TBrowserSession::Replace(const QString& tab, const QString& url, const QString& replacing) {
  const QString addresses = QString::fromUtf8(QJsonDocument(QJsonArray{replacing, url}).toJson(QJsonDocument::Compact));
  const QString expression = "(a => location.href === a[0] && (location.replace(a[1]), true))(" + addresses + ")";
  SendToPage("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}},
             [this, tab, url](bool ok, const QJsonObject& result) {
               if (ok && result.value("result").toObject().value("value").toBool()) return;
               Navigate(tab, url);
             });
}

void TBrowserSession::Navigate(const QString& tab, const QString& url) {
  SendToPage("Page.navigate", {{"url", url}}, [this, tab, url](bool ok, const QJsonObject&) {
    if (ok) return;
    // The tab has gone since the last poll: a new one shows the page.
    sessions_.erase(tab);
    if (ownTarget_ == tab) ownTarget_.clear();
    tabs_.removeAll(tab);
    pipe_.Send("Target.createTarget", {{"url", url}}, [this](bool created, const QJsonObject& result) {
      if (created) ownTarget_ = result.value("targetId").toString();
    });
  });
}

void TBrowserSession::OnEvent(const QString& method, const QJsonObject& params, const QString& sessionId) {
  if (method == "Target.detachedFromTarget") {
    for (auto it = sessions_.begin(); it != sessions_.end(); ++it)
      if (it->second == params.value("sessionId").toString()) {
        sessions_.erase(it);
        break;
      }
    return;
  }
  if (method == "Page.frameNavigated") {
    const QJsonObject frame = params.value("frame").toObject();
    if (frame.contains("parentId")) return;
    for (const auto& [tab, session] : sessions_) {
      if (session != sessionId) continue;
      const QString url = frame.value("url").toString();
      QStringList& seen = eventUrls_[tab];
      seen.removeAll(url);
      seen << url;
      if (seen.size() > 8) seen.removeFirst();
      emit addressPolled(url, tab, {});
    }
    return;
  }
  if (method != "Fetch.requestPaused") return;
  const QString id = params.value("requestId").toString();
  const QString url = params.value("request").toObject().value("url").toString();
  if (!options_.mayLoad || options_.mayLoad(url))
    pipe_.Send("Fetch.continueRequest", {{"requestId", id}}, [](bool, const QJsonObject&) {}, sessionId);
  else
    pipe_.Send("Fetch.failRequest", {{"requestId", id}, {"errorReason", "BlockedByClient"}},
               [](bool, const QJsonObject&) {}, sessionId);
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
  pendingTab_.clear();
  ownTarget_.clear();
  tabs_.clear();
  sessions_.clear();
  eventUrls_.clear();
  openedAt_.clear();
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
      // A page asked for meanwhile waits for it to be gone, without holding the event loop.
      ending_ = p;
      connect(p, &QProcess::finished, this, [this, p] {
        if (ending_ != p) return;
        ending_ = nullptr;
        if (!process_ && !pendingUrl_.isEmpty()) StartBrowser(pendingUrl_);
      });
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
