#include "ClipboardSwitcher/XClipboardHistory.h"

#include "XCAF/XErrorHandler.h"

namespace XClipboardHistory {

void StartWatching() { XLog("Pasteboard", CFSTR("XClipboardHistory::StartWatching")); }

void StopWatching() { XLog("Pasteboard", CFSTR("XClipboardHistory::StopWatching")); }

}  // namespace XClipboardHistory
