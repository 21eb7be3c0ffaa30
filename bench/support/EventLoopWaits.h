// Waiting in the main loop as the engine does: blocked until the next event, so that what the
// program under test does in this process runs the moment its events arrive.
#pragma once

#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace qvbench {

// Runs the main loop until inDone or inSeconds pass; true when done. What another process does
// (a file written, a pipe filled) wakes no loop, so a timer asks inDone every inLookSeconds.
inline bool RunLoopUntil(const std::function<bool()>& inDone, double inSeconds, double inLookSeconds = 0.001) {
  if (inDone()) return true;
  QEventLoop loop;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, &loop, [&] {
    if (inDone()) loop.quit();
  });
  look.start(static_cast<int>(inLookSeconds * 1000));
  QTimer::singleShot(static_cast<int>(inSeconds * 1000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
  return inDone();
}

// Runs the main loop for that long.
inline void RunLoopFor(double inSeconds) {
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(inSeconds * 1000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace qvbench
