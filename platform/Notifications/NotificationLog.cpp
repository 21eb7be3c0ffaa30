#include "NotificationLog.h"

#include <cstdio>

#include "CFQt.h"
#include "DistributedNotificationRouting.h"

namespace qvnotify {

namespace {

NotificationLogFunction gLog = nullptr;

}  // namespace

void SetNotificationLog(NotificationLogFunction log) { gLog = log; }

void LogNotificationLine(const QString& line) {
  if (!gLog) {
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    return;
  }
  CFStringRef message = CFStringCreateWithQString(line);
  gLog(message);
  CFRelease(message);
}

}  // namespace qvnotify
