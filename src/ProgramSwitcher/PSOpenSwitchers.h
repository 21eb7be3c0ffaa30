// The program switcher HUDs: the open ones by the identifier of the action that opened them, and
// the hidden ones made at engine start and kept for the next opening. ShowProgramSwitcher is
// the operation the switcher actions reach through their presenter registration.
#pragma once

#include "CoreFoundation/CFBase.h"

class AProgramSwitcher;
class PSHUDController;

// Opens a HUD for the action, or advances the one open under the identifier (then false). Never
// fails: a set-up that throws is logged and leaves no HUD open.
bool ShowProgramSwitcher(CFUUIDRef inIdentifier, const AProgramSwitcher* inAction, UInt32* inModifiers);

// At engine start: registers ShowProgramSwitcher with the actions.
void PSRegisterProgramSwitcher();
// At engine start, once the application object exists: makes the hidden panel, so that the
// first opening only fills and shows it.
void PSPrepareProgramSwitcher();
// The open HUD under the identifier, nullptr when none.
PSHUDController* PSFindOpenSwitcher(CFUUIDRef inIdentifier);
// The controller's panel has closed: it leaves the open switchers and is kept for reuse.
void PSForgetOpenSwitcher(PSHUDController& inController);
// Closes every HUD at once and deletes the kept ones (engine exit, and between tests).
void PSReleaseProgramSwitchers();
