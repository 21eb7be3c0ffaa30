// Where the switcher actions show their HUDs. The HUDs live in modules above the actions; each
// registers its show operation here at start-up. A show operation gets the action's identifier,
// the action (to read, or to clone for keeps) and the modifiers of the hot key that fired it,
// and answers true when it opened a new HUD, false when it advanced the one already open under
// that identifier.
#pragma once

#include <functional>

#include "CoreFoundation/CFBase.h"

class AProgramSwitcher;
class AWindowSwitcher;
class AApplicationLauncher;

using ProgramSwitcherPresenter = std::function<bool(CFUUIDRef, const AProgramSwitcher*, UInt32*)>;
using WindowSwitcherPresenter = std::function<bool(CFUUIDRef, const AWindowSwitcher*, UInt32*)>;
using ApplicationLauncherPresenter = std::function<bool(CFUUIDRef, const AApplicationLauncher*, UInt32*)>;

// An empty function takes the registration back.
void SetProgramSwitcherPresenter(ProgramSwitcherPresenter inShow);
void SetWindowSwitcherPresenter(WindowSwitcherPresenter inShow);
void SetApplicationLauncherPresenter(ApplicationLauncherPresenter inShow);

// For the actions. Without a registered HUD nothing opens: the first call since the last
// registration logs it, and each answers false, as if a HUD had advanced.
bool PresentProgramSwitcher(CFUUIDRef inIdentifier, const AProgramSwitcher* inAction, UInt32* ioModifiers);
bool PresentWindowSwitcher(CFUUIDRef inIdentifier, const AWindowSwitcher* inAction, UInt32* ioModifiers);
bool PresentApplicationLauncher(CFUUIDRef inIdentifier, const AApplicationLauncher* inAction, UInt32* ioModifiers);
