#include "XCAF/XNotificationNames.h"

#include <cstring>

#include "CoreFoundation/CFString.h"

namespace {

const XNotificationNameEntry kNames[] = {
    {"ZX_LoadMacros", kEditorToEngine, true},
    {"ZX_QuitEngine", kEditorToEngine, true},
    {"ZX_ShowStatusMenuChanged", kEditorToEngine, true},
    {"ZX_ExcludedApplicationsChanged", kEditorToEngine, true},
    {"ZX_DoExecuteActions", kEditorToEngine, true},
    {"ZX_ManualZUVCCheck", kEditorToEngine, true},
    {"WatchForHIDTriggers", kEditorToEngine, true},
    {"StopWatchingForHIDTriggers", kEditorToEngine, true},
    // It replaces every named clipboard: heard from the editor's own connection only.
    {"ZX_LoadClipData", kEditorToEngine, true, "com.velmont.quorvane.editor"},

    // Only shown to the user: the time-saved text, the alerts of the version check and of a
    // failed install, the "try again" of HID learning.
    {"ZX_TimeSavedUpdated", kEngineToEditor, false},
    {"ZX_ManualZUVCCheckGotError", kEngineToEditor, false},
    {"ZX_ManualZUVCCheckNoNewVersion", kEngineToEditor, false},
    {"ZX_InstallFailed", kEngineToEditor, false},
    {"GotHIDTriggerFailure", kEngineToEditor, false},
    // The learned element goes into the trigger being edited.
    {"GotHIDTriggers", kEngineToEditor, true},
    {"ZX_QuitEditor", kEngineToEditor, true},

    {"ZX_WebServerSettingsChanged", kWithinEngine, true},
    {"ZX_StartRecording", kWithinEngine, true},
    {"ZX_StopRecording", kWithinEngine, true},
    {"ZX_StopAllRecording", kWithinEngine, true},
    {"ZX_RecordedAction", kWithinEngine, true},
    {"ZX_RecordingStarted", kWithinEngine, true},
    {"ZX_RecordingStopped", kWithinEngine, true},
    {"ZX_MacroWillExecute", kWithinEngine, true},
    {"ZX_AdjustedMacrosForApp", kWithinEngine, true},
    {"MacroDeactivator", kWithinEngine, true},
    {"ZX_PerformLaunchActions", kWithinEngine, true},
    {"ZX_SystemPowerWake", kWithinEngine, true},
    {"ZX_ClearTypedStringSequence", kWithinEngine, true},
    {"ZX_HotKeyTriggerPressed", kWithinEngine, true},
    {"ZX_TempEnableHotKeyTriggers", kWithinEngine, true},
    {"ZX_CheckIfHIDListenerCanStop", kWithinEngine, true},
    {"ZX_ClipboardHistoryChanged", kWithinEngine, true},
    {"ZX_ClipDataChanged", kWithinEngine, true},
    {"ZX_ClipDataLoaded", kWithinEngine, true},

    // Only another program can post these, so they must come from the bus.
    {"ZX_ClearTypedStringSequenceAndNextKey", kToEngineFromOthers, true},
};

}  // namespace

const XNotificationNameEntry* XFindNotificationName(CFStringRef inName) {
  if (!inName) return nullptr;
  // The names are ASCII; anything longer or not ASCII is no name of the table.
  char name[64];
  if (!CFStringGetCString(inName, name, sizeof name, kCFStringEncodingASCII)) return nullptr;
  const size_t length = size_t(CFStringGetLength(inName));
  for (const XNotificationNameEntry& entry : kNames)
    if (std::strlen(entry.mName) == length && std::strcmp(entry.mName, name) == 0) return &entry;
  return nullptr;
}

qvnotify::NotificationRoute XNotificationRoute(CFStringRef inName) {
  const XNotificationNameEntry* entry = XFindNotificationName(inName);
  if (!entry) return {false, true};
  return {entry->mDirection == kWithinEngine, entry->mActsOnIt, entry->mSenderMustOwn};
}
