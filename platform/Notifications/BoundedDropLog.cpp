#include "Notifications/BoundedDropLog.h"

#include "Notifications/NotificationLog.h"

namespace qvnotify {

BoundedDropLog::BoundedDropLog() : mIntervalEnd([this] { EndInterval(); }) {}

void BoundedDropLog::Report(const QString& line) {
  if (!InInterval()) {
    EndInterval();
    mIntervalStart = qvcf::RunLoopMonotonicNow();
    mIntervalEnd.Schedule(kIntervalSeconds, 0);
  }
  if (mLogged < kLinesPerInterval) {
    ++mLogged;
    LogNotificationLine(line);
  } else {
    ++mUnlogged;
  }
}

// The timer alone does not tell when the clock itself changed (a test's virtual clock comes or
// goes): its interval is over then too.
bool BoundedDropLog::InInterval() const {
  const double now = qvcf::RunLoopMonotonicNow();
  return mIntervalEnd.IsScheduled() && now >= mIntervalStart && now < mIntervalStart + kIntervalSeconds;
}

void BoundedDropLog::EndInterval() {
  if (mUnlogged > 0)
    LogNotificationLine(
        QStringLiteral("… %1 more distributed notifications dropped or rejected").arg(mUnlogged));
  mLogged = 0;
  mUnlogged = 0;
}

}  // namespace qvnotify
