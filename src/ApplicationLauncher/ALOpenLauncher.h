// The one application launcher at a time: the open launcher and the identifier of the action
// that opened it. ShowApplicationLauncher is what the launcher actions reach through their
// presenter registration. The panels are made at engine start; a second one is made only when a
// launcher opens while the last one still fades.
#pragma once

#include "CoreFoundation/CFBase.h"

class AApplicationLauncher;
class ALHUDController;

// Opens the launcher for the action (true), first closing one opened by another action; the
// launcher of the same identifier only advances (false).
bool ShowApplicationLauncher(CFUUIDRef inIdentifier, const AApplicationLauncher* inAction, UInt32* inModifiers);

// At engine start: registers ShowApplicationLauncher with the actions.
void ALRegisterApplicationLauncher();
// At engine start, once the application object exists: makes the hidden panel, and keeps the
// application list and icons fresh as the application directories change.
void ALPrepareApplicationLauncher();
// The open launcher, nullptr when none; and the identifier it is registered under.
ALHUDController* ALOpenLauncher();
CFUUIDRef ALOpenLauncherIdentifier();
// Closes the launcher at once and deletes the panels (engine exit, and between tests).
void ALReleaseApplicationLauncher();
