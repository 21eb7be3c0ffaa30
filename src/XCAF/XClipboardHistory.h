// The current clipboard as the engine follows it: the change count, the current contents as a
// data set (read only when the clipboard changed since the last read), and writing a data set
// to the clipboard. Despite the name it keeps no history: the only entry is the current
// clipboard, entry 0.
//
// The desktop reports every change of the clipboard's owner as it happens, so nothing polls:
// between changes the engine does no work for the clipboard. CheckClipboardChanged, which the
// execution manager calls after every action, sees a change the engine made itself at once.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"

class XClipboardDataSet;

namespace XClipboardHistory {

// Starts following the clipboard (the count becomes at least 1, with one
// ZX_ClipboardHistoryChanged), then checks for a change. The readers below start it too.
void StartWatching();
void StopWatching();
// Always 1.
CFIndex Count();
// Entry 0, the current clipboard, kept by the history: valid until a later call notices a
// change. Other indexes log an assertion line and give NULL.
XClipboardDataSet* Get(CFIndex inIndex);
// A copy of Get(inIndex) that the caller deletes, or NULL.
XClipboardDataSet* Copy(CFIndex inIndex);
UInt64 GetChangeCount();

}  // namespace XClipboardHistory

// Counts a change of the clipboard since the previous check and announces it within the
// engine (ZX_ClipboardHistoryChanged).
void CheckClipboardChanged();
// Makes the engine the clipboard's owner serving every flavour of the set.
void SetCurrentClipboard(const XClipboardDataSet& inDataSet);
// The pause a paste sequence waits after each simulated paste: the preference ClipboardDelay.
float GetClipboardDelay();

// For typing and pasting text. The text as plain text on the clipboard; true when the engine
// owns the clipboard with it, ready to serve the next paste.
bool SetCurrentClipboardText(CFStringRef inText);
// The current clipboard's text, or NULL when it holds none. The caller releases it.
CFStringRef CopyCurrentClipboardText();
// How many times other programs fetched what the engine last put on the clipboard: a paste
// waits, bounded, for it to rise before it changes the clipboard again. 0 when another program
// owns the clipboard.
UInt64 GetClipboardServedCount();
