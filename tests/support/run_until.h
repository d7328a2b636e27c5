#pragma once
// Waiting in a widget test: events are processed until a condition holds, never longer than a
// bound.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <chrono>
#include <functional>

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
