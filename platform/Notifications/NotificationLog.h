// The centre's report of notifications it drops or rejects.
#pragma once

#include <QString>

namespace qvnotify {

void LogNotificationLine(const QString& line);

}  // namespace qvnotify
