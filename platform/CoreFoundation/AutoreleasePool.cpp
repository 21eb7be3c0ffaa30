#include "CoreFoundation/AutoreleasePool.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <vector>

namespace qvcf {
namespace {

std::vector<CFTypeRef> gPending;
// The application object the drain is queued on; a queued call goes with it, and the next
// application object gets one of its own.
QPointer<QCoreApplication> gDrainQueuedOn;

}  // namespace

CFTypeRef Autorelease(CFTypeRef object) {
  if (!object) return nullptr;
  gPending.push_back(object);
  if (!gDrainQueuedOn && QCoreApplication::instance()) {
    gDrainQueuedOn = QCoreApplication::instance();
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { DrainAutoreleasePool(); }, Qt::QueuedConnection);
  }
  return object;
}

void DrainAutoreleasePool() {
  gDrainQueuedOn = nullptr;
  // Releasing may autorelease more; those wait for the next drain.
  std::vector<CFTypeRef> batch;
  batch.swap(gPending);
  for (CFTypeRef object : batch) CFRelease(object);
}

size_t AutoreleasePoolCount() { return gPending.size(); }

}  // namespace qvcf
