// The recorded actions of quick macros, kept by quick-macro UID in "Quick Macros.plist" in the
// product's folder beside the preferences: an XML property list, a dictionary from UID to
// action-list array. The only macro file the engine reads.
//
// A file that cannot be read as such a dictionary is never overwritten: the first reader moves
// it aside as "Quick Macros.plist.unreadable-<YYYYMMDD-HHMMSS>" and says so in the log; reads then
// find nothing, and the next write starts a new file.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"

class HActionList;

// Appends the actions stored under the UID; false when nothing is stored under it.
bool GetQuickMacroActions(CFStringRef inQuickMacroUID, HActionList& outActions);
// Stores the list under the UID, keeping what the file holds for the other UIDs; the file is
// written through a temporary file, so it is wholly old or wholly new.
void SetQuickMacroActions(CFStringRef inQuickMacroUID, const HActionList& inActions);
