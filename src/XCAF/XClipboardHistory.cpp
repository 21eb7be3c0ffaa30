#include "XCAF/XClipboardHistory.h"

#include <memory>

#include "CFMethods/CFContainer.h"
#include "CFMethods/XAssert.h"
#include "Defines/ZXPreferenceKeys.h"
#include "Pasteboard/Pasteboard.h"
#include "XCAF/XClipboardDataSet.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XNotificationCenter.h"
#include "XCAF/ZXPreferences.h"
#include "desktop/Clipboard.h"

namespace {

// How long the engine's quit waits for a clipboard manager to take the clipboard over.
constexpr double kHandOverSeconds = 2.0;

// The watcher's own reference, whose modification state counts the changes.
std::unique_ptr<qvpasteboard::Pasteboard> gClipboardPasteboard;
// Exists between a successful start and the stop: the desktop's change reports.
std::unique_ptr<qvdesktop::Subscription> gWatcher;
UInt64 gChangeCount = 0;
std::unique_ptr<XClipboardDataSet> gCachedEntry;
UInt64 gCachedCount = 0;

void ClipboardChanged() {
  if (!gClipboardPasteboard) return;
  ++gChangeCount;
  XNotificationCenter::PostNotification(CFSTR("ZX_ClipboardHistoryChanged"), NULL, true);
  gClipboardPasteboard->Synchronize();
}

XClipboardDataSet* ReadPasteboard() {
  OSStatus status = noErr;
  std::unique_ptr<qvpasteboard::Pasteboard> pasteboard = qvpasteboard::Pasteboard::Create(&status);
  if (!pasteboard) {
    XAssertReport_("PasteboardCreate", status);
    return new XClipboardDataSet;
  }
  pasteboard->Synchronize();
  return XClipboardDataSet::CreateFromPasteboard(*pasteboard);
}

}  // namespace

namespace XClipboardHistory {

void StartWatching() {
  if (!gWatcher) {
    XLog("Pasteboard", CFSTR("XClipboardHistory::StartWatching"));
    OSStatus status = noErr;
    gClipboardPasteboard = qvpasteboard::Pasteboard::Create(&status);
    if (!gClipboardPasteboard) {
      XAssertReport_("PasteboardCreate", status);
    } else {
      gClipboardPasteboard->Synchronize();
      ClipboardChanged();
      gWatcher = std::make_unique<qvdesktop::Subscription>(
          qvdesktop::CurrentClipboard()->ObserveChanges([] { CheckClipboardChanged(); }));
    }
  }
  if (gWatcher) CheckClipboardChanged();
}

void StopWatching() {
  XLog("Pasteboard", CFSTR("XClipboardHistory::StopWatching"));
  // What the engine put on the clipboard outlives it where a clipboard manager runs.
  qvdesktop::Clipboard* clipboard = qvdesktop::CurrentClipboard();
  if (gWatcher && clipboard && clipboard->OwnedBySelf()) {
    const bool handedOver = clipboard->HandOverToManager(kHandOverSeconds);
    XLog("Pasteboard", CFSTR("Clipboard handed over to a clipboard manager: %@"), handedOver ? CFSTR("yes") : CFSTR("no"));
  }
  gWatcher.reset();
  gClipboardPasteboard.reset();
}

CFIndex Count() {
  StartWatching();
  return 1;
}

XClipboardDataSet* Get(CFIndex inIndex) {
  StartWatching();
  if (inIndex < 0 || inIndex >= Count()) {
    XAssertReport_("0 <= index && index < Count()", 0);
    return NULL;
  }
  // Unwatched, the count says nothing about the clipboard: the entry is read anew.
  if (!gCachedEntry || gCachedCount != gChangeCount || !gWatcher) {
    gCachedEntry.reset();
    gCachedEntry.reset(ReadPasteboard());
    gCachedCount = gChangeCount;
  }
  return gCachedEntry.get();
}

XClipboardDataSet* Copy(CFIndex inIndex) {
  StartWatching();
  XClipboardDataSet* entry = Get(inIndex);
  return entry ? new XClipboardDataSet(*entry) : NULL;
}

UInt64 GetChangeCount() { return gChangeCount; }

}  // namespace XClipboardHistory

void CheckClipboardChanged() {
  if (!gClipboardPasteboard) return;
  if (gClipboardPasteboard->Synchronize() & kPasteboardModified) ClipboardChanged();
}

void SetCurrentClipboard(const XClipboardDataSet& inDataSet) {
  OSStatus status = noErr;
  std::unique_ptr<qvpasteboard::Pasteboard> pasteboard = qvpasteboard::Pasteboard::Create(&status);
  if (!pasteboard) {
    XAssertReport_("PasteboardCreate", status);
    return;
  }
  pasteboard->Synchronize();
  inDataSet.WriteToPasteboard(*pasteboard);
  pasteboard->Synchronize();
}

float GetClipboardDelay() {
  float delay = kDefault_ClipboardDelay;
  ZXPreferences::GetFloat(kPref_ClipboardDelay, &delay, kDefault_ClipboardDelay);
  return delay;
}

bool SetCurrentClipboardText(CFStringRef inText) {
  if (!inText) return false;
  XClipboardDataSet set(inText);
  SetCurrentClipboard(set);
  qvdesktop::Clipboard* clipboard = qvdesktop::CurrentClipboard();
  return clipboard && clipboard->OwnedBySelf();
}

CFStringRef CopyCurrentClipboardText() {
  XClipboardDataSet* current = XClipboardHistory::Get(0);
  return current ? current->CopyText() : NULL;
}

UInt64 GetClipboardServedCount() {
  qvdesktop::Clipboard* clipboard = qvdesktop::CurrentClipboard();
  return clipboard && clipboard->OwnedBySelf() ? clipboard->ServedCount() : 0;
}
