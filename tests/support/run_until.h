#pragma once
// Waiting in a test: until a condition holds, never longer than a bound. The bound only ends a
// wait that would never end otherwise; what the test waits for is the condition, never a time.
// WaitUntil looks between short sleeps (another process, a file: the core tests, without Qt);
// RunUntil processes the events meanwhile (a widget test); RunUntilWhile waits for as long as
// the work it waits for is under way (a run), so a loaded machine only makes the wait longer.
#include <chrono>
#include <functional>
#include <thread>

// Looks at DONE every STEP until it holds; false when PATIENCE ran out first.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds patience = std::chrono::seconds(20),
                      std::chrono::microseconds step = std::chrono::milliseconds(1)) {
  const auto until = std::chrono::steady_clock::now() + patience;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(step);
  }
  return true;
}

#ifdef QT_CORE_LIB
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

// Processes events until DONE says so; false when PATIENCE ran out first.
inline bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds patience = std::chrono::seconds(20)) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > patience.count()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

// A wait for work that is under way ends when the work hangs: only then does it last this long.
inline constexpr std::chrono::minutes kHangGuard{10};

// Processes events until DONE says so, for as long as UNDERWAY says the work DONE waits for
// goes on (a run whose perl or session is still active), however long that takes. False when
// the work was not under way for PATIENCE at a stretch without DONE (it ended, or never
// started, without what the test waits for), or when it outlasted kHangGuard.
inline bool RunUntilWhile(const std::function<bool()>& done, const std::function<bool()>& underway,
                          std::chrono::milliseconds patience = std::chrono::seconds(20)) {
  QElapsedTimer idle, total;
  idle.start();
  total.start();
  while (!done()) {
    if (underway()) idle.restart();
    else if (idle.elapsed() > patience.count()) return false;
    if (total.elapsed() > std::chrono::milliseconds(kHangGuard).count()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}
#endif
