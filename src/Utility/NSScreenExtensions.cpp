#include "Utility/NSScreenExtensions.h"

#include <QGuiApplication>
#include <QScreen>

int BestScreenIndexForFrame(const QList<QRect>& inScreenFrames, const QRect& inFrame) {
  if (inScreenFrames.isEmpty()) return -1;
  int best = 0;
  qint64 bestArea = 0;
  for (int i = 0; i < inScreenFrames.size(); ++i) {
    const QRect common = inScreenFrames[i].intersected(inFrame);
    const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
    if (area > bestArea) {
      best = i;
      bestArea = area;
    }
  }
  return best;
}

QScreen* BestScreenForFrame(const QRect& inFrame) {
  QList<QScreen*> screens = QGuiApplication::screens();
  if (QScreen* primary = QGuiApplication::primaryScreen(); primary && screens.removeOne(primary)) screens.prepend(primary);
  QList<QRect> frames;
  for (const QScreen* screen : screens) frames << screen->geometry();
  const int best = BestScreenIndexForFrame(frames, inFrame);
  return best < 0 ? nullptr : screens[best];
}
