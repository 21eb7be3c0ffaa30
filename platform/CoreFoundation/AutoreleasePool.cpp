#include "AutoreleasePool.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <vector>

namespace qvcf {
namespace {

std::vector<CFTypeRef> gPending;
bool gDrainQueued = false;

}  // namespace

CFTypeRef Autorelease(CFTypeRef object) {
  if (!object) return nullptr;
  gPending.push_back(object);
  if (!gDrainQueued && QCoreApplication::instance()) {
    gDrainQueued = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { DrainAutoreleasePool(); }, Qt::QueuedConnection);
  }
  return object;
}

void DrainAutoreleasePool() {
  gDrainQueued = false;
  // Releasing may autorelease more; those wait for the next drain.
  std::vector<CFTypeRef> batch;
  batch.swap(gPending);
  for (CFTypeRef object : batch) CFRelease(object);
}

size_t AutoreleasePoolCount() { return gPending.size(); }

}  // namespace qvcf
