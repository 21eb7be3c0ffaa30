// The HID trigger: runs its macro when a button, key or switch of a HID device is pressed,
// held or released, optionally only while given keyboard modifiers are held. One bit of an
// element's value stands for one button, so every bit of a multi-bit element acts on its own.
// Its manager reads the HID devices while any trigger is registered.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "CFMethods/CFContainer.h"
#include "Triggers/TBaseTrigger.h"
#include "Triggers/TBaseTriggerTypeManager.h"
#include "Triggers/THotKeyTrigger.h"
#include "Triggers/TTriggerFactory.h"
#include "XCAF/XNotificationCenter.h"
#include "XCAF/XSerialSet.h"

namespace qvhid {
class HidDevice;
class HidDevices;
struct HidElement;
}

struct WatchedElement {
  UInt32 vid = 0;
  UInt32 pid = 0;
  UInt32 dpage = 0;
  UInt32 dusage = 0;
  UInt32 epage = 0;
  UInt32 eusage = 0;
  UInt32 cookie = 0;
  UInt32 value = 0;  // one value bit in a trigger; the element's value in an event

  // The element as a whole.
  WatchedElement WithValue(UInt32 inValue) const {
    WatchedElement e = *this;
    e.value = inValue;
    return e;
  }
  bool SameDevice(const WatchedElement& inOther) const {
    return vid == inOther.vid && pid == inOther.pid && dpage == inOther.dpage && dusage == inOther.dusage;
  }
  auto Tie() const { return std::tie(vid, pid, dpage, dusage, epage, eusage, cookie, value); }
  bool operator==(const WatchedElement& inOther) const { return Tie() == inOther.Tie(); }
  bool operator<(const WatchedElement& inOther) const { return Tie() < inOther.Tie(); }
};

class THIDTrigger : public TBaseTrigger {
 public:
  enum FireType : SInt32 { Pressed = 0, WhileDown = 1, Released = 2 };

  explicit THIDTrigger(const TTriggerFactory& inFactory);
  THIDTrigger(const THIDTrigger& inOther);
  ~THIDTrigger() override;

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // Throws XException (-123) without the element's name or one of its eight numbers.
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  double GetRepeatInterval() const override;
  int Compare(const TBaseTrigger* inOther) const override;
  TBaseTrigger* Clone() const override { return new THIDTrigger(*this); }
  TriggerType GetTriggerType() const override { return kTrigger_HID; }
  bool IsEmpty() const override { return mElement.vid == 0 && mElement.pid == 0; }
  CFStringRef GetTitle() const override;
  CFStringRef GetDescription() const override;
  CFStringRef GetShortDescription() const override;

  const WatchedElement& GetElement() const { return mElement; }
  void SetElement(const WatchedElement& inElement) { mElement = inElement; }
  bool GetUseModifiers() const { return mUseModifiers; }
  void SetUseModifiers(bool inValue) { mUseModifiers = inValue; }
  UInt32 GetModifiers() const { return mModifiers; }
  void SetModifiers(UInt32 inModifiers) { mModifiers = inModifiers & kHotKeyModifierMask; }
  FireType GetFireType() const { return mFireType; }
  void SetFireType(FireType inFireType) { mFireType = inFireType; }
  // Whether the trigger acts with these modifiers held.
  bool ModifiersMatch(UInt32 inHeld) const { return !mUseModifiers || mModifiers == (inHeld & kHotKeyModifierMask); }

 private:
  WatchedElement mElement;
  CFCS mElementName;
  CFCS mElementShortName;
  bool mUseModifiers;
  UInt32 mModifiers;
  FireType mFireType;
};

class THIDTriggerManager : public TBaseTriggerTypeManager, public XNotificationCenter {
 public:
  static constexpr double kStopDelaySeconds = 5.0;

  THIDTriggerManager();
  ~THIDTriggerManager() override;

  TriggerType GetTriggerType() const override { return kTrigger_HID; }
  void RegisterTrigger(TBaseTrigger* inTrigger) override;
  void UnregisterTrigger(TBaseTrigger* inTrigger) override;
  // ZX_CheckIfHIDListenerCanStop stops reading the devices when no trigger is left.
  void HandleNotification(CFStringRef inName, CFDictionaryRef inUserInfo) override;

  // One element's new value as a device reports it: axes, movements and error codes are left out.
  void HandleDeviceValue(const qvhid::HidDevice& inDevice, const qvhid::HidElement& inElement, int64_t inValue);
  void HandleDeviceRemoved(const qvhid::HidDevice& inDevice);
  // One element's new value: inEvent carries the device, the element and the value.
  void HandleValue(const WatchedElement& inEvent);
  // A device went away: whatever of it is held is released.
  void HandleDeviceRemoved(const WatchedElement& inDevice);
  bool IsWatchingDevices() const { return mWatching; }

  // Learning for the editor: every button of every device but the keyboards (what is typed
  // there is no one else's business) is watched instead of the triggers, and when exactly one
  // has been pressed and released, inAnswer gets its element dictionary 0.1 s after the release;
  // when several were, it gets NULL. Learning goes on until StopLearning. Whatever is held as it
  // starts is released first. The caller makes sure the request is the editor's and that the
  // answer goes to the editor alone.
  using LearnAnswer = std::function<void(CFDictionaryRef inElementOrNull)>;
  void StartLearning(LearnAnswer inAnswer);
  void StopLearning();
  bool IsLearning() const { return mLearning; }
  // The element dictionary of a learned element: its names and its eight numbers.
  static CFMutableDictionaryRef CreateElementDictionary(CFStringRef inName, CFStringRef inShortName,
                                                        const WatchedElement& inElement);
  // Tests hand the values in themselves: no device is read.
  static void SetDeviceReadingForTesting(bool inRead);

 private:
  void StartWatchingHIDDevices();
  void StopWatchingHIDDevices();
  void HIDPressedReleasedForTriggers(bool inPressed, const XSerialSet<unsigned int>& inSerials);

  std::map<WatchedElement, XSerialSet<unsigned int>> mRegistered;
  std::map<WatchedElement, SInt32> mRegisteredCount;
  std::map<WatchedElement, XSerialSet<unsigned int>> mPressed;
  std::map<WatchedElement, SInt32> mPressedCount;
  void Learn(const qvhid::HidDevice& inDevice, const WatchedElement& inEvent);
  void FinishLearning();

  std::unique_ptr<qvhid::HidDevices> mDevices;
  bool mWatching = false;

  struct LearnEntry {
    CFCS name;
    CFCS shortName;
    WatchedElement element;
    int state;  // 1 pressed, 2 pressed and released
  };
  std::map<WatchedElement, LearnEntry> mLearnMap;
  bool mLearning = false;
  LearnAnswer mLearnAnswer;
  class LearnTimer;
  std::unique_ptr<LearnTimer> mLearnTimer;
};

class THIDTriggerFactory : public TTriggerFactory {
 public:
  THIDTriggerFactory();
  TBaseTrigger* CreateTrigger() const override { return new THIDTrigger(*this); }
  TBaseTriggerTypeManager* CreateManager() const override { return new THIDTriggerManager(); }
};
