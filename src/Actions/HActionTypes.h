// The action types: their numbers, the names they are stored under and their title keys.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"

enum HActionType : SInt32 {
  hkaNone = 0,
  hkaProgramSwitcher = 1,
  hkaWindowSwitcher = 2,
  hkaApplicationLauncher = 3,
  hkaClipboardSwitcherCopy = 4,
  hkaClipboardSwitcherCut = 5,
  hkaClipboardSwitcherPaste = 6,
  hkaClipboardHistorySwitcher = 7,
  hkaSearch = 8,
  hkaBringWindowsForward = 9,
  hkaSwitchToLastApplication = 10,
  hkaSwitchToNextApplication = 11,
  hkaActivateApplication = 12,
  hkaQuitOthers = 13,
  hkaQuitAll = 14,
  hkaQuitSpecificApp = 15,
  hkaHideOthers = 16,
  hkaHideAll = 17,
  hkaHideCurrent = 18,
  hkaHideSpecificApp = 19,
  hkaShowAll = 20,
  hkaShowSpecificApp = 21,
  hkaOpen1File = 22,
  hkaSystemPrefPane = 23,
  hkaOpenURL = 24,
  hkaExecuteAppleScript = 25,
  hkaExecuteShellScript = 26,
  hkaExecuteWorkflow = 27,
  hkaExecuteMacro = 28,
  hkaInsertText = 29,
  hkaFastUserSwitch = 30,
  hkaQuickMacro = 31,
  hkaSimulateKeystroke = 32,
  hkaMouseMoveAndClick = 33,
  hkaScrollWheelEvent = 34,
  hkaSelectMenuItem = 35,
  hkaPressButton = 36,
  hkaManipulateWindow = 37,
  hkaPause = 38,
  hkaAlert = 39,
  hkaComment = 40,
  hkaCancel = 41,
  hkaMacroGroupToggle = 42,
  hkaiTunesControl = 43,
  hkaQuickTimePlayerControl = 44,
  hkaClipboardSwitcherMacroAction = 45,
  hkaSetClipboardToText = 46,
  hkaSetClipboardToPastClipboard = 47,
  hkaSetClipboardToNamedClipboard = 48,
  hkaSaveClipboardToNamedClipboard = 49,
  hkaFilterClipboard = 50,
  hkaApplyTextFactory = 51,
  hkaSystemAction = 52,
  hkaSystemVolume = 53,
  hkaSendMIDIMessage = 54,
  hkaGrowl = 55,
};

inline constexpr SInt32 kActionTypeCount = 56;

// Indexed by type, each ending with NULL.
extern const CFStringRef gActionTypeNames[kActionTypeCount + 1];
extern const CFStringRef gActionTypeTitleKeys[kActionTypeCount + 1];

// The stored name, NULL outside 0 to 55.
CFStringRef GetActionTypeName(SInt32 inType);
