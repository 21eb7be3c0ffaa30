#include "Actions/AClipboardSwitcherPresenter.h"

#include <utility>

#include "XCAF/XErrorHandler.h"

namespace {

ClipboardSwitcherPresenter gShow;
bool gReportedMissing = false;

}  // namespace

void SetClipboardSwitcherPresenter(ClipboardSwitcherPresenter inShow) {
  gShow = std::move(inShow);
  gReportedMissing = false;
}

void PresentClipboardSwitcher(UInt32 inType) {
  if (gShow) return gShow(inType);
  if (!gReportedMissing) {
    gReportedMissing = true;
    XLog("always", CFSTR("No clipboard switcher is available in this program: its actions show nothing"));
  }
}
