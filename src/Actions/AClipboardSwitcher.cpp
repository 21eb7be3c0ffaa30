#include "Actions/AClipboardSwitcher.h"

#include "CFMethods/CFFunctions.h"
#include "XCAF/XErrorHandler.h"

namespace {

ClipboardSwitcherPresenter& Presenter() {
  static ClipboardSwitcherPresenter sPresenter;
  return sPresenter;
}
bool gMissingLogged = false;

}  // namespace

void SetClipboardSwitcherPresenter(ClipboardSwitcherPresenter inShow) {
  Presenter() = std::move(inShow);
  gMissingLogged = false;
}

void ShowClipboardSwitcher(UInt32 inKind) {
  if (Presenter()) {
    Presenter()(inKind);
    return;
  }
  if (!gMissingLogged) XLog("always", CFSTR("The clipboard switcher window is not available"));
  gMissingLogged = true;
}

UInt32 AClipboardSwitcher::KindOfActionType(SInt32 inType) {
  switch (inType) {
    case hkaClipboardSwitcherCut: return kCut;
    case hkaClipboardSwitcherCopy: return kCopy;
    default: return kPaste;
  }
}

SInt32 AClipboardSwitcher::GetActionType() const {
  switch (mKind) {
    case kCut: return hkaClipboardSwitcherCut;
    case kCopy: return hkaClipboardSwitcherCopy;
    default: return hkaClipboardSwitcherPaste;
  }
}

CFStringRef AClipboardSwitcher::GetTypeTitle() const {
  switch (mKind) {
    case kCut: return CopyLocalizedString(CFSTR("hkClipboardSwitcherCut"));
    case kCopy: return CopyLocalizedString(CFSTR("hkClipboardSwitcherCopy"));
    default: return CopyLocalizedString(CFSTR("hkClipboardSwitcherPaste"));
  }
}

float AClipboardSwitcher::DoAction() {
  ShowClipboardSwitcher(mKind);
  return 10.0f;
}
