// Every setting of the two shared domains, with the default its readers pass. Settings whose
// default is made by their reader (a new MIDI identifier, the built-in switcher actions and hot
// keys, the localised web user name) or that have none have no default here.
#pragma once

#include "Defines/ZXPrefColor.h"
#include "Defines/ZXPrefID.h"

#define ZX_ENGINE_PREF(name) inline const PrefID kPref_##name = {kEnginePreferencesDomain, CFSTR(#name)}
#define ZX_EDITOR_PREF(name) inline const PrefID kPref_##name = {kEditorPreferencesDomain, CFSTR(#name)}

// Clipboard switcher.
ZX_ENGINE_PREF(ClipboardDelay);  // float, seconds
inline constexpr float kDefault_ClipboardDelay = 0.2f;
ZX_ENGINE_PREF(IgnoredClipboardFlavors);  // string, a regular expression of flavour names
inline const CFStringRef kDefault_IgnoredClipboardFlavors =
    CFSTR("^(dyn.ah62d4rv4gk8y2xwpnq|dyn.ah62d4rv4gk8y8wwqmq|dyn.agk8y2xwpnq|dyn.agk8y8wwqmq)$");
ZX_ENGINE_PREF(ClipboardSwitcherEntryHeightAddition);  // float
inline constexpr float kDefault_ClipboardSwitcherEntryHeightAddition = 0.0f;

// Applications and input.
ZX_ENGINE_PREF(SaveRecentApplicationsID);  // bool
inline constexpr bool kDefault_SaveRecentApplicationsID = true;
ZX_ENGINE_PREF(SimulateKeystrokeDelay);  // float, seconds
inline constexpr float kDefault_SimulateKeystrokeDelay = 0.01f;
ZX_ENGINE_PREF(SimulateKeystrokeCommandKeyDelay);  // float, seconds
inline constexpr float kDefault_SimulateKeystrokeCommandKeyDelay = 0.15f;
ZX_ENGINE_PREF(MaxKeyRepeatTime);  // float, seconds
inline constexpr float kDefault_MaxKeyRepeatTime = 10.0f;
ZX_ENGINE_PREF(MIDIPortUniqueID);  // int; its reader makes a new identifier and stores it

// Engine.
ZX_ENGINE_PREF(HideOthersAlways);  // bool
inline constexpr bool kDefault_HideOthersAlways = false;
ZX_ENGINE_PREF(AlwayShowStatusItem);  // bool
inline constexpr bool kDefault_AlwayShowStatusItem = true;
ZX_EDITOR_PREF(WebServerEnabled);  // bool
inline constexpr bool kDefault_WebServerEnabled = false;
ZX_EDITOR_PREF(WebServerHTTPPort);  // int
inline constexpr int kDefault_WebServerHTTPPort = 4490;

// Actions and macros.
ZX_ENGINE_PREF(InterActionDelay);  // float, seconds
inline constexpr float kDefault_InterActionDelay = 0.0f;
ZX_ENGINE_PREF(MaximumSimultaneousMacros);  // int
inline constexpr int kDefault_MaximumSimultaneousMacros = 50;
ZX_ENGINE_PREF(TimeSaved);  // float, seconds
inline constexpr float kDefault_TimeSaved = 0.0f;
ZX_ENGINE_PREF(TimeSavedV4);  // float, seconds
inline constexpr float kDefault_TimeSavedV4 = 0.0f;
ZX_ENGINE_PREF(OSAScriptCommand);  // string
inline const CFStringRef kDefault_OSAScriptCommand = CFSTR("/usr/bin/osascript");
ZX_ENGINE_PREF(MacroToggleEnabledColor);  // colour
inline constexpr PrefColor kDefault_MacroToggleEnabledColor = {0, 255, 127};
ZX_ENGINE_PREF(MacroToggleDisabledColor);  // colour
inline constexpr PrefColor kDefault_MacroToggleDisabledColor = {255, 0, 0};
ZX_ENGINE_PREF(OpenFileDelay);  // float, seconds
inline constexpr float kDefault_OpenFileDelay = 0.15f;
ZX_ENGINE_PREF(SearchActionColor);  // colour
inline constexpr PrefColor kDefault_SearchActionColor = {51, 179, 255};
// The MPRIS players the music-player and movie-player actions drive ("org.mpris.MediaPlayer2."
// may be left out); "" or a player that does not run: the first running player.
ZX_ENGINE_PREF(MusicPlayerBusName);  // string
ZX_ENGINE_PREF(MoviePlayerBusName);  // string

// Switchers.
ZX_ENGINE_PREF(ProgramSwitcherShowLaunchable);  // bool
inline constexpr bool kDefault_ProgramSwitcherShowLaunchable = true;
ZX_ENGINE_PREF(ProgramSwitcherShowRecent);  // bool
inline constexpr bool kDefault_ProgramSwitcherShowRecent = false;
ZX_ENGINE_PREF(ProgramSwitcherShowExcluded);  // bool
inline constexpr bool kDefault_ProgramSwitcherShowExcluded = false;
ZX_ENGINE_PREF(ExcludedApplications);  // array of application dictionaries; none by default
ZX_ENGINE_PREF(ResetUnifiedCharPreferences);  // int: the layout of the window keys last written
inline constexpr int kDefault_ResetUnifiedCharPreferences = 0;
// The switcher window keys: strings of at most six characters each.
ZX_ENGINE_PREF(AppQuitChar);
ZX_ENGINE_PREF(AppHideChar);
ZX_ENGINE_PREF(AppLaunchChar);
ZX_ENGINE_PREF(AppDisplayChar);
ZX_ENGINE_PREF(WindowCloseChar);
ZX_ENGINE_PREF(WindowMinimizeChar);
ZX_ENGINE_PREF(SelectCurrentChar);
ZX_ENGINE_PREF(SelectFinderChar);
ZX_ENGINE_PREF(ToggleLaunchableChar);
ZX_ENGINE_PREF(ToggleExcludedChar);
ZX_ENGINE_PREF(ToggleRecentUniChar);
ZX_ENGINE_PREF(NextUniChar);
ZX_ENGINE_PREF(PreviousUniChar);
ZX_ENGINE_PREF(ForceQuitUniChar);
ZX_ENGINE_PREF(GetInfoUniChar);
ZX_ENGINE_PREF(RevealUniChar);
// Dictionaries in action form; the built-in switcher action by default.
ZX_ENGINE_PREF(QVMacroDomainProgramSwitcherAction);
ZX_ENGINE_PREF(QVMacroDomainWindowSwitcherAction);
ZX_ENGINE_PREF(QVMacroDomainApplicationLauncherAction);
// Dictionaries in trigger form; the built-in hot key by default.
ZX_ENGINE_PREF(QVMacroDomainProgramSwitcherHotKeyTrigger);
ZX_ENGINE_PREF(QVMacroDomainWindowSwitcherHotKeyTrigger);
ZX_ENGINE_PREF(QVMacroDomainApplicationLauncherHotKeyTrigger);

// Status menu, palettes, updates.
ZX_ENGINE_PREF(StatusMenuDisplayType);  // int
inline constexpr int kDefault_StatusMenuDisplayType = 1;
ZX_ENGINE_PREF(StatusMenuIncludeApplications);  // bool
inline constexpr bool kDefault_StatusMenuIncludeApplications = true;
ZX_ENGINE_PREF(macroPalette_Location);  // frame dictionary; none by default
ZX_ENGINE_PREF(LatestVersionNumber);    // int
inline constexpr int kDefault_LatestVersionNumber = 0;
ZX_ENGINE_PREF(CheckForBetas);  // bool
inline constexpr bool kDefault_CheckForBetas = false;
ZX_ENGINE_PREF(ZUVCFirstCheck);  // int
inline constexpr int kDefault_ZUVCFirstCheck = 0;
ZX_ENGINE_PREF(ZUVCLastQueryQuantum);  // int
inline constexpr int kDefault_ZUVCLastQueryQuantum = 0;

// Web server (editor domain).
ZX_EDITOR_PREF(WebBrowserAccessEnabled);  // bool
inline constexpr bool kDefault_WebBrowserAccessEnabled = true;
ZX_EDITOR_PREF(iPhoneAccessEnabled);  // bool
inline constexpr bool kDefault_iPhoneAccessEnabled = true;
ZX_EDITOR_PREF(WebServerCustomStyles);  // string
inline const CFStringRef kDefault_WebServerCustomStyles = CFSTR("");
ZX_EDITOR_PREF(WebServerUsername);      // string; its reader localises the default
ZX_EDITOR_PREF(WebServerPassword);      // string, the password's digest; none by default
ZX_EDITOR_PREF(WebServerPasswordSalt);  // string; made and stored on first use

#undef ZX_ENGINE_PREF
#undef ZX_EDITOR_PREF
