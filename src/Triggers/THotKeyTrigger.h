// The hot-key trigger: one key combination, fired when pressed, while held down or when
// released, whatever application is in front. Its manager watches the keyboard for it.
#pragma once

#include "Triggers/TBaseTrigger.h"
#include "Triggers/TTriggerFactory.h"
#include "Utility/SystemDefinedKeys.h"

// The four modifiers a hot key keeps: command, shift, option, control.
inline constexpr UInt32 kHotKeyModifierMask = 0x1B00;

class THotKeyTrigger : public TBaseTrigger {
 public:
  enum FireType : SInt32 { Pressed = 0, WhileDown = 1, Released = 2 };

  explicit THotKeyTrigger(const TTriggerFactory& inFactory);
  // The re-enable id is the original's alone: a copy starts without one.
  THotKeyTrigger(const THotKeyTrigger& inOther);
  ~THotKeyTrigger() override;

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  void LoadFromDictionary(CFDictionaryRef dictionary) override;
  double GetRepeatThreshold() const override;
  double GetRepeatInterval() const override;
  // While it repeats its key is held: a keystroke that releases the held keys spares it.
  void StartRepeating() override;
  void StopRepeating() override;
  int Compare(const TBaseTrigger* inOther) const override;
  TBaseTrigger* Clone() const override;
  TriggerType GetTriggerType() const override { return kTrigger_HotKey; }
  THotKeyTrigger* GetHotKeyTrigger() override { return this; }
  bool MatchesHotKey(UInt32 inKeyCode, UInt32 inModifiers) const override;
  // Either ends a temporary disabling: whatever registers or unregisters the trigger meanwhile
  // decides, and the re-enabling passes it by.
  void Register() override;
  void Unregister() override;
  bool IsEmpty() const override { return mKeyCode == kNoKeyCode; }
  CFStringRef GetTitle() const override;
  CFStringRef GetDescription() const override;
  CFStringRef GetShortDescription() const override;

  void SetKeyCodeAndModifiers(const UInt32& inKeyCode, const UInt32& inModifiers);
  UInt32 GetKeyCode() const { return mKeyCode; }
  UInt32 GetModifiers() const { return mModifiers; }
  FireType GetFireType() const { return mFireType; }
  void SetFireType(FireType inFireType) { mFireType = inFireType; }
  // The key combination as text, the empty string for no key.
  CFStringRef CopyHotKeyString(bool inLong) const;
  // The id of the temporary disabling that last unregistered this trigger, 0 for none.
  UInt32 GetReenableID() const { return mReenableID; }
  void SetReenableID(UInt32 inReenableID) { mReenableID = inReenableID; }

 private:
  UInt32 mKeyCode;
  UInt32 mModifiers;
  FireType mFireType;
  UInt32 mReenableID;
};

class THotKeyFactory : public TTriggerFactory {
 public:
  THotKeyFactory();
  TBaseTrigger* CreateTrigger() const override;
  TBaseTriggerTypeManager* CreateManager() const override;
};
