#include "platform/ui/devtools_pipe.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QJsonDocument>
#include <QProcess>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>

namespace {
// More than this without a NUL is no browser's message.
constexpr qsizetype kLongestMessage = 64 * 1024 * 1024;

void CloseEnd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// In the child, between fork and exec: FROM becomes descriptor TO and stays open across exec
// (dup2's copy is not close-on-exec; a descriptor already in place has the flag cleared).
void MoveTo(int from, int to) {
  if (from == to)
    ::fcntl(to, F_SETFD, 0);
  else
    ::dup2(from, to);
}

// write() that reports a browser gone as EPIPE instead of ending us with SIGPIPE.
ssize_t WriteWithoutSignal(int fd, const char* data, size_t size) {
  sigset_t pipeSignal, old;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
  const ssize_t n = ::write(fd, data, size);
  const int error = errno;
  if (n < 0 && error == EPIPE && !sigismember(&old, SIGPIPE)) {
    // The signal this write raised waits on this thread: take it before unblocking.
    timespec none{};
    sigtimedwait(&pipeSignal, nullptr, &none);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = error;
  return n;
}

bool WouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }
}  // namespace

TDevToolsPipe::TDevToolsPipe(QObject* parent) : QObject(parent) {}

TDevToolsPipe::~TDevToolsPipe() { Close(); }

bool TDevToolsPipe::Attach(QProcess& process, std::function<void()> inChild, QString* error) {
  Close();
  int commands[2];
  int answers[2];
  if (::pipe2(commands, O_CLOEXEC) != 0) {
    if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  if (::pipe2(answers, O_CLOEXEC) != 0) {
    if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
    ::close(commands[0]);
    ::close(commands[1]);
    return false;
  }
  toBrowser_ = commands[1];
  fromBrowser_ = answers[0];
  childEnds_[0] = commands[0];
  childEnds_[1] = answers[1];
  // Only our ends are non-blocking: the browser's ends are other open files.
  ::fcntl(toBrowser_, F_SETFL, ::fcntl(toBrowser_, F_GETFL) | O_NONBLOCK);
  ::fcntl(fromBrowser_, F_SETFL, ::fcntl(fromBrowser_, F_GETFL) | O_NONBLOCK);
  const int in = commands[0];
  const int out = answers[1];
  process.setChildProcessModifier([in, out, inChild = std::move(inChild)] {
    // The answer end may sit on 3 itself: out of the way first, so placing 3 cannot close it.
    const int answerEnd = out == 3 ? ::fcntl(out, F_DUPFD_CLOEXEC, 5) : out;
    MoveTo(in, 3);
    MoveTo(answerEnd, 4);
    if (inChild) inChild();
  });
  readable_ = new QSocketNotifier(fromBrowser_, QSocketNotifier::Read, this);
  connect(readable_, &QSocketNotifier::activated, this, &TDevToolsPipe::ReadAnswers);
  writable_ = new QSocketNotifier(toBrowser_, QSocketNotifier::Write, this);
  writable_->setEnabled(false);
  connect(writable_, &QSocketNotifier::activated, this, &TDevToolsPipe::Flush);
  return true;
}

void TDevToolsPipe::Forked() {
  CloseEnd(childEnds_[0]);
  CloseEnd(childEnds_[1]);
}

int TDevToolsPipe::Send(const QString& method, const QJsonObject& params, TAnswer answer, const QString& sessionId) {
  const int id = ++lastId_;
  if (!IsOpen()) return id;
  QJsonObject message{{"id", id}, {"method", method}};
  if (!params.isEmpty()) message.insert("params", params);
  if (!sessionId.isEmpty()) message.insert("sessionId", sessionId);
  pendingOut_ += QJsonDocument(message).toJson(QJsonDocument::Compact);
  pendingOut_ += '\0';
  answers_[id] = std::move(answer);
  Flush();
  return id;
}

void TDevToolsPipe::Flush() {
  while (!pendingOut_.isEmpty() && IsOpen()) {
    const ssize_t n = WriteWithoutSignal(toBrowser_, pendingOut_.constData(), pendingOut_.size());
    if (n > 0) {
      pendingOut_.remove(0, n);
    } else if (n < 0 && WouldBlock()) {
      break;
    } else if (!(n < 0 && errno == EINTR)) {
      Broken();
      return;
    }
  }
  if (writable_) writable_->setEnabled(!pendingOut_.isEmpty());
}

void TDevToolsPipe::ReadAnswers() {
  bool ended = false;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fromBrowser_, chunk, sizeof chunk);
    if (n > 0) {
      pendingIn_.append(chunk, n);
    } else if (n < 0 && WouldBlock()) {
      break;
    } else if (!(n < 0 && errno == EINTR)) {
      ended = true;  // end of file: the browser closed its end
      break;
    }
  }
  const int generation = generation_;
  for (qsizetype end = pendingIn_.indexOf('\0'); end >= 0; end = pendingIn_.indexOf('\0')) {
    const QJsonObject message = QJsonDocument::fromJson(pendingIn_.left(end)).object();
    pendingIn_.remove(0, end + 1);
    Deliver(message);
    if (generation != generation_) return;  // the answer closed or replaced the pipes
  }
  if (ended || pendingIn_.size() > kLongestMessage) Broken();
}

void TDevToolsPipe::Deliver(const QJsonObject& message) {
  if (!message.contains("id")) {
    emit event(message.value("method").toString(), message.value("params").toObject(),
               message.value("sessionId").toString());
    return;
  }
  const auto it = answers_.find(message.value("id").toInt(-1));
  if (it == answers_.end()) return;  // a command forgotten
  TAnswer answer = std::move(it->second);
  answers_.erase(it);
  if (message.contains("error"))
    answer(false, message.value("error").toObject());
  else
    answer(true, message.value("result").toObject());
}

void TDevToolsPipe::Broken() {
  Close();
  // Reported from the event loop, so that no caller of Send sees its session ended under it.
  const int generation = generation_;
  QMetaObject::invokeMethod(
      this,
      [this, generation] {
        if (generation == generation_) emit closed();
      },
      Qt::QueuedConnection);
}

void TDevToolsPipe::Close() {
  ++generation_;
  // A notifier may be the one calling: it goes from the event loop.
  for (QSocketNotifier** n : {&readable_, &writable_}) {
    if (!*n) continue;
    (*n)->setEnabled(false);
    (*n)->deleteLater();
    *n = nullptr;
  }
  CloseEnd(toBrowser_);
  CloseEnd(fromBrowser_);
  Forked();
  pendingOut_.clear();
  pendingIn_.clear();
  answers_.clear();
}
