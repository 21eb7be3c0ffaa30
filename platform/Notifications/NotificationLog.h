// The centre's report of notifications it drops or rejects, under the log category
// qv.notifications.
#pragma once

#include <QString>

namespace qvnotify {

void LogNotificationLine(const QString& line);

}  // namespace qvnotify
