// The switcher definitions: the action and the hot-key trigger of each of the three built-in
// switchers (program switcher, window switcher, application launcher), read from the engine's
// preferences on first use and cached. Without a usable stored form a switcher gets its
// default: the action's defaults, and Tab with Command, Control or Control-Command, fired when
// pressed. The cache owns what it hands out; callers add clones to their macros.
#pragma once

#include <functional>

#include "CoreFoundation/CFBase.h"

class AApplicationLauncher;
class AProgramSwitcher;
class AWindowSwitcher;
class HBaseAction;
class THotKeyTrigger;
struct PrefID;

namespace QVMacroDomain {

// Never null.
AProgramSwitcher* GetProgramSwitcherAction();
AWindowSwitcher* GetWindowSwitcherAction();
AApplicationLauncher* GetApplicationLauncherAction();

THotKeyTrigger* GetProgramSwitcherHotKeyTrigger();
THotKeyTrigger* GetWindowSwitcherHotKeyTrigger();
THotKeyTrigger* GetApplicationLauncherHotKeyTrigger();

// Deletes and forgets everything cached, so that the next use reads the preferences again.
void ReleaseAll();

// The two workers behind the getters. An empty cache is filled from the preference when it
// holds the dictionary form of an action of that type (of a hot-key trigger), else from the
// default; nothing is written back. The cache then owns the object.
HBaseAction* GetCachedAction(HBaseAction*& ioCache, SInt32 inActionType, const PrefID& inPref,
                             const std::function<HBaseAction*()>& inDefault);
THotKeyTrigger* GetCachedHotKeyTrigger(THotKeyTrigger*& ioCache, const PrefID& inPref, UInt32 inKeyCode,
                                       UInt32 inModifiers);

}  // namespace QVMacroDomain
