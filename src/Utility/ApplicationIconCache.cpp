#include "Utility/ApplicationIconCache.h"

#include <QHash>
#include <algorithm>
#include <utility>

#include "CoreFoundation/CFQt.h"
#include "Utility/ApplicationCollection.h"

namespace {

// By the application file's path ("" for the applications without one, which share the
// generic icon) and the size.
using IconKey = std::pair<QString, int>;

QHash<IconKey, QPixmap>& Pixmaps() {
  static QHash<IconKey, QPixmap>* sPixmaps = new QHash<IconKey, QPixmap>;
  return *sPixmaps;
}

}  // namespace

QPixmap ApplicationIconPixmap(const XApplicationIdentifier& inApplication, int inSize) {
  const int size = std::clamp(inSize, kMinimumHUDIconSize, kMaximumHUDIconSize);
  CFStringRef path = inApplication.GetPath();
  const IconKey key(path ? QStringFromCFString(path) : QString(), size);
  QHash<IconKey, QPixmap>& pixmaps = Pixmaps();
  auto cached = pixmaps.constFind(key);
  if (cached != pixmaps.constEnd()) return *cached;
  QPixmap pixmap = inApplication.GetIconImage().pixmap(QSize(size, size));
  if (!pixmap.isNull() && pixmap.size() != QSize(size, size))
    pixmap = pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  pixmaps.insert(key, pixmap);
  return pixmap;
}

void PrimeApplicationIconCache(const std::vector<int>& inSizes) {
  XApplicationList applications;
  CopyAllApplications(kCollectAllApplications, applications, XApplicationList(), XApplicationList());
  for (CFIndex i = 0; i < applications.GetCount(); ++i)
    for (int size : inSizes) ApplicationIconPixmap(applications[i], size);
}

void ResetApplicationIconCacheForTesting() { Pixmaps().clear(); }
