// Showing a result text: in a results window with a fixed-pitch font, or briefly, as a desktop
// notification or, where no notification server runs, in a small panel that fades out.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"

enum : int { kDisplayResultsNone = 0, kDisplayResultsWindow = 1, kDisplayResultsBriefly = 2 };

// The title is a localisation key (itself when the table has none); any mode but window and
// briefly shows nothing.
void DisplayScriptResults(int inMode, CFStringRef inTitle, CFStringRef inDescription, CFStringRef inText);

namespace ScriptResults {
// The windows and panels open now, for tests.
int CountOpenResultsWindows();
int CountOpenBrieflyPanels();
// Closes them all at once.
void CloseAllForTesting();
}  // namespace ScriptResults
