#include "Notifications/NotificationLog.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNotifications, "qv.notifications")

namespace qvnotify {

void LogNotificationLine(const QString& line) { qCWarning(lcNotifications).noquote() << line; }

}  // namespace qvnotify
