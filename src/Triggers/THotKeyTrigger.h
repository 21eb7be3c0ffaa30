// The hot-key trigger as far as the macro engine needs it: its key combination and fire type
// with their dictionary form. Watching the keyboard for it belongs to the hot-key manager;
// until that exists the kind's manager only files these triggers.
#pragma once

#include "Triggers/TBaseTrigger.h"
#include "Triggers/TTriggerFactory.h"

inline constexpr UInt32 kNoKeyCode = 32767;
// The four modifiers a hot key keeps: command, shift, option, control.
inline constexpr UInt32 kHotKeyModifierMask = 0x1B00;

class THotKeyTrigger : public TBaseTrigger {
 public:
  enum FireType : SInt32 { Pressed = 0, WhileDown = 1, Released = 2 };

  explicit THotKeyTrigger(const TTriggerFactory& inFactory);
  THotKeyTrigger(const THotKeyTrigger& inOther);
  ~THotKeyTrigger() override;

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  void LoadFromDictionary(CFDictionaryRef dictionary) override;
  double GetRepeatThreshold() const override;
  double GetRepeatInterval() const override;
  int Compare(const TBaseTrigger* inOther) const override;
  TBaseTrigger* Clone() const override;
  TriggerType GetTriggerType() const override { return kTrigger_HotKey; }
  THotKeyTrigger* GetHotKeyTrigger() override { return this; }
  bool MatchesHotKey(UInt32 inKeyCode, UInt32 inModifiers) const override;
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

 private:
  UInt32 mKeyCode;
  UInt32 mModifiers;
  FireType mFireType;
};

class THotKeyFactory : public TTriggerFactory {
 public:
  THotKeyFactory();
  TBaseTrigger* CreateTrigger() const override;
  TBaseTriggerTypeManager* CreateManager() const override;
};
