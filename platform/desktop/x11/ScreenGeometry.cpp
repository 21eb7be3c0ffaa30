#include "desktop/x11/ScreenGeometry.h"

#include <algorithm>

namespace qvdesktop::x11 {

namespace {

// Shrinks inVisible by one strut where the strut's area overlaps the screen.
void ApplyStrut(const Rect& inScreen, const Strut& inStrut, Size inRoot, Rect& ioVisible) {
  auto span = [](uint32_t start, uint32_t end) { return static_cast<int>(end) - static_cast<int>(start) + 1; };
  const int left = static_cast<int>(inStrut[0]), right = static_cast<int>(inStrut[1]);
  const int top = static_cast<int>(inStrut[2]), bottom = static_cast<int>(inStrut[3]);
  int visibleLeft = ioVisible.x, visibleTop = ioVisible.y;
  int visibleRight = ioVisible.x + ioVisible.width, visibleBottom = ioVisible.y + ioVisible.height;
  if (left > 0 && !inScreen.Intersected({0, static_cast<int>(inStrut[4]), left, span(inStrut[4], inStrut[5])}).IsEmpty())
    visibleLeft = std::max(visibleLeft, left);
  if (right > 0 &&
      !inScreen.Intersected({inRoot.width - right, static_cast<int>(inStrut[6]), right, span(inStrut[6], inStrut[7])})
           .IsEmpty())
    visibleRight = std::min(visibleRight, inRoot.width - right);
  if (top > 0 && !inScreen.Intersected({static_cast<int>(inStrut[8]), 0, span(inStrut[8], inStrut[9]), top}).IsEmpty())
    visibleTop = std::max(visibleTop, top);
  if (bottom > 0 &&
      !inScreen.Intersected({static_cast<int>(inStrut[10]), inRoot.height - bottom, span(inStrut[10], inStrut[11]), bottom})
           .IsEmpty())
    visibleBottom = std::min(visibleBottom, inRoot.height - bottom);
  if (visibleRight <= visibleLeft || visibleBottom <= visibleTop) return;  // a strut that leaves nothing is ignored
  ioVisible = {visibleLeft, visibleTop, visibleRight - visibleLeft, visibleBottom - visibleTop};
}

}  // namespace

std::vector<Rect> VisibleFrames(const std::vector<Rect>& inScreens, std::optional<Rect> inWorkArea,
                                const std::vector<Strut>& inStruts, Size inRoot) {
  std::vector<Rect> visible;
  for (const Rect& screen : inScreens) {
    Rect frame = screen;
    if (inScreens.size() == 1 && inWorkArea) {
      Rect inside = screen.Intersected(*inWorkArea);
      if (!inside.IsEmpty()) frame = inside;
    }
    if (inScreens.size() > 1)
      for (const Strut& strut : inStruts) ApplyStrut(screen, strut, inRoot, frame);
    visible.push_back(frame);
  }
  return visible;
}

}  // namespace qvdesktop::x11
