// The characters that give the switcher HUDs' commands: sixteen small sets, one per command,
// that the user may change through the engine preferences. They are loaded once per process,
// the first time any set is asked; a missing or oversized preference takes its default, which
// is written back. Setting both the quit and the launch set to "?" restores every default.
//
// Sets are compared character by character, ignoring case: a typed character matches a set
// when the set holds it in upper or lower case, whatever script it belongs to.
#pragma once

#include <QString>

#include "CoreFoundation/CFBase.h"

enum SwitcherWindowKey : int {
  kAppQuitKey = 0,
  kAppHideKey,
  kAppLaunchKey,
  kAppDisplayKey,
  kWindowCloseKey,
  kWindowMinimizeKey,
  kSelectCurrentKey,
  kSelectFinderKey,
  kToggleLaunchableKey,
  kToggleExcludedKey,
  kToggleRecentKey,
  kNextKey,
  kPreviousKey,
  kForceQuitKey,
  kGetInfoKey,
  kRevealKey,
  kSwitcherWindowKeyCount
};

// The most characters a set holds.
inline constexpr int kMaxSwitcherWindowKeyChars = 6;
// The layout of the sets that ResetUnifiedCharPreferences records; another value resets all.
inline constexpr int kSwitcherWindowKeysVersion = 5;

bool IsAppQuitChar(UniChar inChar);
bool IsAppHideChar(UniChar inChar);
bool IsAppLaunchChar(UniChar inChar);
bool IsAppDisplayChar(UniChar inChar);
bool IsWindowCloseChar(UniChar inChar);
bool IsWindowMinimizeChar(UniChar inChar);
bool IsSelectCurrentChar(UniChar inChar);
bool IsSelectFinderChar(UniChar inChar);
bool IsToggleLaunchableChar(UniChar inChar);
bool IsToggleExcludedChar(UniChar inChar);
bool IsToggleRecentChar(UniChar inChar);
bool IsNextChar(UniChar inChar);
bool IsPreviousChar(UniChar inChar);
bool IsForceQuitChar(UniChar inChar);
bool IsGetInfoChar(UniChar inChar);
bool IsRevealChar(UniChar inChar);

// Loads the sets when they are not loaded yet, then answers for the set at inKey.
bool SwitcherWindowKeyMatches(SwitcherWindowKey inKey, UniChar inChar);
// Reads every set from the preferences, repairing them (see above); done once per process.
void LoadSwitcherWindowKeys();
// The loaded set at inKey (loading first).
QString SwitcherWindowKeyCharacters(SwitcherWindowKey inKey);
// Writes a set to its preference; more than six characters is reported and written anyway.
void SetSwitcherWindowKeyPreference(SwitcherWindowKey inKey, const QString& inCharacters);

// Tests start each case unloaded.
void ResetSwitcherWindowKeysForTesting();
