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
  bool InInterval() const;
  void EndInterval();

  // Logs the count when the interval is over.
  qvcf::RunLoopTimer mIntervalEnd;
  double mIntervalStart = 0;
  int mLogged = 0;
  uint64_t mUnlogged = 0;
};

}  // namespace qvnotify
