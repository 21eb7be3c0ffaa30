#include "Accessibility/AXWindowIcons.h"

#include <QImage>
#include <QPixmap>
#include <map>

#include "Accessibility/EwmhElements.h"
#include "desktop/Desktop.h"

namespace qvax {
namespace {

struct IconCache {
  qvdesktop::Desktop* desktop = nullptr;
  qvdesktop::Subscription removals;
  std::map<qvdesktop::WindowId, QIcon> icons;
};

IconCache& TheCache() {
  static IconCache* cache = new IconCache;
  return *cache;
}

QIcon IconOf(const std::vector<qvdesktop::WindowIcon>& inSizes) {
  QIcon icon;
  for (const qvdesktop::WindowIcon& size : inSizes) {
    if (size.width <= 0 || size.height <= 0 || size.argb.size() < size_t(size.width) * size_t(size.height)) continue;
    QImage image(size.width, size.height, QImage::Format_ARGB32);
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x) image.setPixel(x, y, size.argb[size_t(y) * size.width + x]);
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace

QIcon WindowIconImage(AXUIElementRef inWindow) {
  const qvdesktop::WindowId window = WindowOfElement(inWindow);
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (window == qvdesktop::kNoWindow || !desktop) return QIcon();
  IconCache& cache = TheCache();
  if (cache.desktop != desktop) {
    ForgetWindowIcons();
    cache.desktop = desktop;
    cache.removals = desktop->GetWindowList().Observe([](const qvdesktop::WindowEvent& inEvent) {
      if (inEvent.kind == qvdesktop::WindowEvent::Kind::Removed) TheCache().icons.erase(inEvent.window);
    });
  }
  auto found = cache.icons.find(window);
  if (found != cache.icons.end()) return found->second;
  if (!desktop->GetWindowList().Window(window)) return QIcon();
  QIcon icon = IconOf(desktop->GetWindowList().Icons(window));
  cache.icons.emplace(window, icon);
  return icon;
}

void ForgetWindowIcons() {
  IconCache& cache = TheCache();
  cache.removals = {};
  cache.icons.clear();
  cache.desktop = nullptr;
}

}  // namespace qvax
