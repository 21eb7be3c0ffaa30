#include "Notifications/BoundedDropLog.h"

#include "Notifications/NotificationLog.h"

namespace qvnotify {

BoundedDropLog::BoundedDropLog() : mIntervalEnd([this] { EndInterval(); }) {}

void BoundedDropLog::Report(const QString& line) {
  if (!mIntervalEnd.IsScheduled()) {
    EndInterval();
    mIntervalEnd.Schedule(kIntervalSeconds, 0);
  }
  if (mLogged < kLinesPerInterval) {
    ++mLogged;
    LogNotificationLine(line);
  } else {
    ++mUnlogged;
  }
}

void BoundedDropLog::EndInterval() {
  if (mUnlogged > 0)
    LogNotificationLine(
        QStringLiteral("… %1 more distributed notifications dropped or rejected").arg(mUnlogged));
  mLogged = 0;
  mUnlogged = 0;
}

}  // namespace qvnotify
