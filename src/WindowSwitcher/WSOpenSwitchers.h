// The window switcher HUDs: the open ones by the identifier of the action that opened them, and
// the hidden ones made at engine start and kept for the next opening. ShowWindowSwitcher is
// the operation the window-switcher actions reach through their presenter registration.
#pragma once

#include "CoreFoundation/CFBase.h"

class AWindowSwitcher;
class WSHUDController;

// Opens a HUD for the action, or advances the one open under the identifier (then false). Never
// fails: a set-up that throws is logged and leaves no HUD open.
bool ShowWindowSwitcher(CFUUIDRef inUID, const AWindowSwitcher* inAction, const UInt32& inModifiers);

// At engine start: registers ShowWindowSwitcher with the actions.
void WSRegisterWindowSwitcher();
// At engine start, once the application object exists: makes the hidden panel and reads the
// running applications' icons at the strip's size.
void WSPrepareWindowSwitcher();
WSHUDController* WSFindOpenSwitcher(CFUUIDRef inUID);
// The controller's panel has closed: it leaves the open switchers and is kept for reuse.
void WSForgetOpenSwitcher(WSHUDController& inController);
// Closes every HUD at once and deletes the kept ones (engine exit, and between tests).
void WSReleaseWindowSwitchers();
