// The manager of the hot-key triggers. Every distinct combination is registered once as a
// global hot key, however many triggers are bound to it, and its presses and releases go to
// those triggers. Command-Tab and Command-Shift-Tab, the system's own switcher keys (Super+Tab
// and Super+Shift+Tab on Linux), are taken by the Command-Tab tap while a trigger is bound to
// them. Around every posted keystroke the hot keys on that combination are set aside, so that a
// macro never sets off its own hot key.
#pragma once

#include <map>
#include <utility>

#include "Carbon/EventHotKeys.h"
#include "HIFramework/TEventHandler.h"
#include "Triggers/TBaseTriggerTypeManager.h"
#include "Utility/UCGRemoteControl.h"
#include "XCAF/XNotificationCenter.h"
#include "XCAF/XSerialSet.h"

class THotKeyTriggerManager : public TBaseTriggerTypeManager,
                              public XNotificationCenter,
                              public TEventHandler,
                              private UCGRemoteControl::HotKeySetAside {
 public:
  THotKeyTriggerManager();
  // Leaves the hot keys and the tap as they are.
  ~THotKeyTriggerManager() override;

  TriggerType GetTriggerType() const override { return kTrigger_HotKey; }
  void RegisterTrigger(TBaseTrigger* inTrigger) override;
  void UnregisterTrigger(TBaseTrigger* inTrigger) override;

  // noErr, or why the combination could not be taken (eventHotKeyExistsErr when another
  // program holds it), which is also logged with its name. The trigger stays bound either way.
  OSStatus RegisterHotKey(UInt32 inKeyCode, UInt32 inModifiers, UInt32 inSerial);
  void UnregisterHotKey(UInt32 inKeyCode, UInt32 inModifiers, UInt32 inSerial);
  // One press or release for these triggers: one to fire fires, several open the chooser.
  void HotKeyPressedReleasedForTriggers(bool inPressed, const XSerialSet<unsigned int>& inSerials);

  void TempDisableMatchingHotKeys(const UInt32& inModifiers, const UInt16& inKeyCode,
                                  UInt32& outReenableID) override;
  // The hot keys come back once the notification it posts has come round the event loop, that
  // is after the posted keystroke has been taken by the server.
  void TempReenableMatchingHotKeys(const UInt32& inReenableID) override;

  void HandleNotification(CFStringRef inName, CFDictionaryRef inUserInfo) override;
  OSStatus HandleEvent(EventHandlerCallRef inCallRef, TCarbonEvent& inEvent) override;
  EventTargetRef GetEventTarget() override { return GetEventDispatcherTarget(); }

  // Whether the tap of the engine's hot-key manager holds that combination (48 with command,
  // or with command and shift); false while there is no manager.
  static bool IsCommandTabTapHeld(UInt32 inModifiers);
  void SetNextHotKeyIDForTesting(UInt32 inNextID) { mNextHotKeyID = inNextID; }

 private:
  void HotKeyPressedOrReleased(UInt32 inID, bool inPressed);
  // What every press of a hot key, tapped ones included, tells the rest of the engine.
  void AnnounceHotKeyPressed();

  // Logs, under the combination's name, why it could not be taken.
  static void ReportUnavailableHotKey(UInt32 inKeyCode, UInt32 inModifiers, OSStatus inStatus);

  // The Command-Tab tap, whose presses come with a signature of their own.
  static constexpr OSType kCommandTabTapSignature = MakeOSType("ZRtb");
  static bool IsCommandTab(UInt32 inKeyCode, UInt32 inModifiers);
  OSStatus RegisterCommandTab(UInt32 inModifiers, UInt32 inSerial);
  void UnregisterCommandTab(UInt32 inModifiers, UInt32 inSerial);
  void HandleTappedKey(UInt32 inTapID, bool inKeyDown);

  // The next free id from mNextHotKeyID on, wrapping after the last one.
  UInt32 NextHotKeyID();

  // The registration of each id; its ref is NULL when the registration failed, with the status.
  struct HotKeyRegistration {
    EventHotKeyRef ref;
    OSStatus status;
  };
  // The manager's own tables, gone with it; named as the failed assertions name them in the log.
  std::map<std::pair<UInt32, UInt32>, UInt32> gKeyCodeModifierToHotKeyIDMap;
  std::map<UInt32, XSerialSet<unsigned int>> gHotKeyIDToTriggerMap;
  std::map<UInt32, HotKeyRegistration> gHotKeyIDToHotKeyRef;
  UInt32 mNextHotKeyID = 1;
  UInt32 mTempDisableCounter = 1;

  // One tap for each of the two combinations, with the triggers bound to it; its grab is NULL
  // while it is not held.
  struct CommandTabTap {
    UInt32 modifiers;
    const char* name;
    UInt32 tapID;
    XSerialSet<unsigned int> triggers;
    EventHotKeyRef grab;
  };
  CommandTabTap mCommandTab = {cmdKey, "Command Tab", 1, {}, NULL};
  CommandTabTap mCommandShiftTab = {cmdKey | shiftKey, "Command Shift Tab", 2, {}, NULL};
  CommandTabTap& TapFor(UInt32 inModifiers) { return inModifiers == cmdKey ? mCommandTab : mCommandShiftTab; }
  CommandTabTap* TapWithID(UInt32 inTapID);
  bool AnyTapHeld() const { return mCommandTab.grab || mCommandShiftTab.grab; }
};
