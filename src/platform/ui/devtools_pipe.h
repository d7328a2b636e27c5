#pragma once
// The browser's remote-debugging protocol over two pipes: the browser reads commands from its
// file descriptor 3 and writes answers and events to its descriptor 4, each message a JSON
// object ended by a NUL byte. Only the process holding the other ends can talk to the browser;
// nothing listens on a port.
//
// Our ends are non-blocking and served by socket notifiers, so the event loop never waits on
// the browser; answers come back to the callback of their command.
#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <functional>
#include <map>

class QProcess;
class QSocketNotifier;

class TDevToolsPipe : public QObject {
  Q_OBJECT
 public:
  // RESULT is the command's result when OK, else its error object.
  using TAnswer = std::function<void(bool ok, const QJsonObject& result)>;

  explicit TDevToolsPipe(QObject* parent = nullptr);
  ~TDevToolsPipe() override;

  // Makes fresh pipes and sets PROCESS up to take their far ends as descriptors 3 and 4,
  // running IN_CHILD there too (it must be async-signal-safe). False, with ERROR, when the
  // pipes cannot be made.
  bool Attach(QProcess& process, std::function<void()> inChild, QString* error);
  // The process has been forked (started or not): our copies of its ends are closed.
  void Forked();
  // Sends METHOD with PARAMS, to the browser or, with SESSIONID, to the target of that session
  // (one attached with "flatten"); ANSWER gets what comes back. The command's id.
  int Send(const QString& method, const QJsonObject& params, TAnswer answer, const QString& sessionId = {});
  // An answer to ID that comes after this is dropped.
  void Forget(int id) { answers_.erase(id); }
  // Closes our ends: unanswered commands are forgotten, and `closed` is not sent for them.
  void Close();
  bool IsOpen() const { return toBrowser_ >= 0; }

 signals:
  // An event of the browser (a message without an id), from the target of SESSIONID or, when
  // that is empty, from the browser itself.
  void event(const QString& method, const QJsonObject& params, const QString& sessionId);
  // The browser closed its ends (it ended) or wrote something that is no message.
  void closed();

 private:
  void ReadAnswers();
  void Deliver(const QJsonObject& message);
  void Flush();
  void Broken();

  int toBrowser_ = -1;    // we write commands here
  int fromBrowser_ = -1;  // we read answers here
  int childEnds_[2] = {-1, -1};  // the browser's descriptors 3 and 4, until it is forked
  QSocketNotifier* readable_ = nullptr;
  QSocketNotifier* writable_ = nullptr;
  int generation_ = 0;  // counts Close: what was under way for pipes closed since is dropped
  QByteArray pendingOut_;
  QByteArray pendingIn_;
  int lastId_ = 0;
  std::map<int, TAnswer> answers_;
};
