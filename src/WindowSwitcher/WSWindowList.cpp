#include "WindowSwitcher/WSWindowList.h"

#include <algorithm>

#include "CoreFoundation/CFQt.h"
#include "XCAF/XAXWindowElementList.h"
#include "XCAF/XErrorHandler.h"

namespace {

bool IsKeptSubrole(CFStringRef inSubrole) {
  for (CFStringRef kept : {CFSTR("AXStandardWindow"), CFSTR("AXDialog"), CFSTR("AXSystemDialog")})
    if (CFStringCompare(inSubrole, kept, 0) == kCFCompareEqualTo) return true;
  return false;
}

}  // namespace

WSWindowList::WSWindowEntry::WSWindowEntry(const XAXWindowElement& inWindow, CFStringRef inTitle, const XIcon& inIcon,
                                           bool inMinimize)
    : mWindow(inWindow), mTitle(static_cast<CFStringRef>(CFRetain(inTitle))), mIcon(inIcon), mMinimize(inMinimize) {}

WSWindowList::WSWindowList(const XAXApplicationElement& inApplication) {
  XAXWindowElementList windows(inApplication);
  for (CFIndex i = 0; i < windows.GetCount(); ++i) {
    XAXWindowElement& window = windows[i];
    CFContainer<CFStringRef> title(window.CopyTitle());
    if (!title.Get() || CFStringGetLength(title.Get()) == 0) continue;
    CFTypeRef subrole = window.CopyAttributeValue(CFSTR("AXSubrole"));
    const bool kept = !subrole || CFGetTypeID(subrole) != CFStringGetTypeID() ||
                      IsKeptSubrole(static_cast<CFStringRef>(subrole));
    if (!kept) XLog("always", CFSTR("Ignoring window with Subrole %@"), subrole);
    if (subrole) CFRelease(subrole);
    if (!kept) continue;
    const XIcon icon = *window.GetIcon();
    mEntries.emplace_back(window, title.Get(), icon, window.IsMinimized());
  }
}

XAXWindowElement& WSWindowList::GetWindowElement(const CFIndex& inIndex) { return mEntries[inIndex].mWindow; }

QString WSWindowList::GetName(const CFIndex& inIndex) const { return QStringFromCFString(mEntries[inIndex].mTitle.Get()); }

XIcon& WSWindowList::GetIcon(const CFIndex& inIndex) { return mEntries[inIndex].mIcon; }

bool WSWindowList::IsMainWindow(const CFIndex& inIndex) const { return mEntries[inIndex].mWindow.IsMain(); }

void WSWindowList::MakeMainWindow(const CFIndex& inIndex) { mEntries[inIndex].mWindow.SetMain(); }

void WSWindowList::SortByTitle() {
  constexpr CFOptionFlags kTitleOrder =
      kCFCompareCaseInsensitive | kCFCompareLocalized | kCFCompareNumerically | kCFCompareForcedOrdering;
  std::sort(mEntries.begin(), mEntries.end(), [](const WSWindowEntry& inA, const WSWindowEntry& inB) {
    return CFStringCompare(inA.mTitle.Get(), inB.mTitle.Get(), kTitleOrder) == kCFCompareLessThan;
  });
}

void WSWindowList::CommitEntry(const CFIndex& inIndex) {
  WSWindowEntry& entry = mEntries[inIndex];
  // A window that closed since the list was made has nothing left to change.
  CFTypeRef role = entry.mWindow.CopyAttributeValue(CFSTR("AXRole"));
  if (!role) {
    XLog("always", CFSTR("Window %@ has gone; its marks are not applied"), entry.mTitle.Get());
    return;
  }
  CFRelease(role);
  if (entry.mMinimize != entry.mWindow.IsMinimized()) entry.mWindow.SetMinimized(entry.mMinimize);
  if (entry.mClose) entry.mWindow.PressCloseButton();
}

CFIndex WSWindowList::IndexOf(const XAXWindowElement& inWindow) const {
  for (size_t i = 0; i < mEntries.size(); ++i)
    if (mEntries[i].mWindow.IsEqual(inWindow)) return CFIndex(i);
  return -1;
}
