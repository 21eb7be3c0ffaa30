// The report of notifications from the bus that are dropped or rejected. Other programs decide
// how many of those there are, so each interval logs only its first few lines; the rest are
// counted, and the count is logged once the interval is over.
#pragma once

#include <QString>
#include <cstdint>

#include "CoreFoundation/RunLoop.h"

namespace qvnotify {

class BoundedDropLog {
 public:
  static constexpr int kLinesPerInterval = 5;
  static constexpr double kIntervalSeconds = 60.0;

  BoundedDropLog();
  void Report(const QString& line);

 private:
  void EndInterval();

  // Scheduled while an interval runs; it goes unscheduled also when the clock it ran on goes
  // (a test's virtual clock), which ends that interval too.
  qvcf::RunLoopTimer mIntervalEnd;
  int mLogged = 0;
  uint64_t mUnlogged = 0;
};

}  // namespace qvnotify
