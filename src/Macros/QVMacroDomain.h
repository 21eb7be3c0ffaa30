// The switcher definitions: the action and the hot-key trigger of each of the three built-in
// switchers (program switcher, window switcher, application launcher), read from the engine's
// preferences on first use and cached. Without a usable stored form a switcher gets its
// default: the action's defaults, and Tab with Command, Control or Control-Command, fired when
// pressed. The cache owns what it hands out; callers add clones to their macros.
#pragma once

class HBaseAction;
class THotKeyTrigger;

namespace QVMacroDomain {

HBaseAction* GetProgramSwitcherAction();
HBaseAction* GetWindowSwitcherAction();
HBaseAction* GetApplicationLauncherAction();

THotKeyTrigger* GetProgramSwitcherHotKeyTrigger();
THotKeyTrigger* GetWindowSwitcherHotKeyTrigger();
THotKeyTrigger* GetApplicationLauncherHotKeyTrigger();

// Deletes and forgets everything cached, so that the next use reads the preferences again.
void ReleaseAll();

}  // namespace QVMacroDomain
