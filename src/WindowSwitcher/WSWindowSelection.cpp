#include "WindowSwitcher/WSWindowSelection.h"

CFIndex WSSelectionAfterRebuild(const WSWindowList& inList, const XAXWindowElement* inSelectedBefore,
                                const XAXWindowElement* inFirst, const XAXWindowElement* inSecond) {
  for (const XAXWindowElement* window : {inSelectedBefore, inSecond, inFirst}) {
    if (!window) continue;
    const CFIndex index = inList.IndexOf(*window);
    if (index >= 0) return index;
  }
  return 0;
}
