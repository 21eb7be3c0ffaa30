#include "Actions/HActionTypes.h"

const CFStringRef gActionTypeNames[kActionTypeCount + 1] = {
    CFSTR("NONE"), CFSTR("ProgramSwitcher"), CFSTR("WindowSwitcher"), CFSTR("ApplicationLauncher"),
    CFSTR("ClipboardSwitcherCopy"), CFSTR("ClipboardSwitcherCut"), CFSTR("ClipboardSwitcherPaste"), CFSTR("ClipboardHistorySwitcher"),
    CFSTR("Search"), CFSTR("BringWindowsForward"), CFSTR("SwitchToLastApplication"), CFSTR("SwitchToNextApplication"),
    CFSTR("ActivateApplication"), CFSTR("QuitOthers"), CFSTR("QuitAll"), CFSTR("QuitSpecificApp"),
    CFSTR("HideOthers"), CFSTR("HideAll"), CFSTR("HideCurrent"), CFSTR("HideSpecificApp"),
    CFSTR("ShowAll"), CFSTR("ShowSpecificApp"), CFSTR("Open1File"), CFSTR("SystemPrefPane"),
    CFSTR("OpenURL"), CFSTR("ExecuteAppleScript"), CFSTR("ExecuteShellScript"), CFSTR("ExecuteWorkflow"),
    CFSTR("ExecuteMacro"), CFSTR("InsertText"), CFSTR("FastUserSwitch"), CFSTR("QuickMacro"),
    CFSTR("SimulateKeystroke"), CFSTR("MouseMoveAndClick"), CFSTR("ScrollWheelEvent"), CFSTR("SelectMenuItem"),
    CFSTR("PressButton"), CFSTR("ManipulateWindow"), CFSTR("Pause"), CFSTR("Alert"),
    CFSTR("Comment"), CFSTR("Cancel"), CFSTR("MacroGroupToggle"), CFSTR("iTunesControl"),
    CFSTR("QuickTimePlayerControl"), CFSTR("ClipboardSwitcherMacroAction"), CFSTR("SetClipboardToText"), CFSTR("SetClipboardToPastClipboard"),
    CFSTR("SetClipboardToNamedClipboard"), CFSTR("SaveClipboardToNamedClipboard"), CFSTR("FilterClipboard"), CFSTR("ApplyTextFactory"),
    CFSTR("SystemAction"), CFSTR("SystemVolume"), CFSTR("SendMIDIMessage"), CFSTR("Growl"),
    NULL,
};

// Mostly "hk" and the stored name; the program switcher, bring-windows-forward, press-button
// and clipboard-switcher entries kept the keys of their earlier names.
const CFStringRef gActionTypeTitleKeys[kActionTypeCount + 1] = {
    CFSTR("NONE"), CFSTR("hkQVApplicationSwitcher"), CFSTR("hkWindowSwitcher"), CFSTR("hkApplicationLauncher"),
    CFSTR("hkClipboardSwitcherCopy"), CFSTR("hkClipboardSwitcherCut"), CFSTR("hkClipboardSwitcherPaste"), CFSTR("hkClipboardHistorySwitcher"),
    CFSTR("hkSearch"), CFSTR("hkSwitchToThisApplication"), CFSTR("hkSwitchToLastApplication"), CFSTR("hkSwitchToNextApplication"),
    CFSTR("hkActivateApplication"), CFSTR("hkQuitOthers"), CFSTR("hkQuitAll"), CFSTR("hkQuitSpecificApp"),
    CFSTR("hkHideOthers"), CFSTR("hkHideAll"), CFSTR("hkHideCurrent"), CFSTR("hkHideSpecificApp"),
    CFSTR("hkShowAll"), CFSTR("hkShowSpecificApp"), CFSTR("hkOpen1File"), CFSTR("hkSystemPrefPane"),
    CFSTR("hkOpenURL"), CFSTR("hkExecuteAppleScript"), CFSTR("hkExecuteShellScript"), CFSTR("hkExecuteWorkflow"),
    CFSTR("hkExecuteMacro"), CFSTR("hkInsertText"), CFSTR("hkFastUserSwitch"), CFSTR("hkQuickMacro"),
    CFSTR("hkSimulateKeystroke"), CFSTR("hkMouseMoveAndClick"), CFSTR("hkScrollWheelEvent"), CFSTR("hkSelectMenuItem"),
    CFSTR("hkPressButtonItem"), CFSTR("hkManipulateWindow"), CFSTR("hkPause"), CFSTR("hkAlert"),
    CFSTR("hkComment"), CFSTR("hkCancel"), CFSTR("hkMacroGroupToggle"), CFSTR("hkiTunesControl"),
    CFSTR("hkQuickTimePlayerControl"), CFSTR("hkClipboardSwitcher"), CFSTR("hkSetClipboardToText"), CFSTR("hkSetClipboardToPastClipboard"),
    CFSTR("hkSetClipboardToNamedClipboard"), CFSTR("hkSaveClipboardToNamedClipboard"), CFSTR("hkFilterClipboard"), CFSTR("hkApplyTextFactory"),
    CFSTR("hkSystemAction"), CFSTR("hkSystemVolume"), CFSTR("hkSendMIDIMessage"), CFSTR("hkGrowl"),
    NULL,
};

CFStringRef GetActionTypeName(SInt32 inType) {
  if (inType < 0 || inType >= kActionTypeCount) return NULL;
  return gActionTypeNames[inType];
}
