// The current clipboard as the engine follows it. Only the watcher's start and stop are here
// so far; the history's readers and the pasteboard polling come with the clipboard switcher.
#pragma once

namespace XClipboardHistory {

void StartWatching();
void StopWatching();

}  // namespace XClipboardHistory
