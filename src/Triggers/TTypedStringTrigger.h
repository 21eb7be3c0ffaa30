// The typed-string trigger: runs its macro when the user types its string in any application,
// optionally deleting the typed characters first.
#pragma once

#include "CFMethods/CFContainer.h"
#include "Triggers/TBaseTrigger.h"
#include "Triggers/TTriggerFactory.h"

// The longest string that can match, and the length of the typed-key sequence.
inline constexpr CFIndex kMaxTypedStringLength = 30;

class TTypedStringTrigger : public TBaseTrigger {
 public:
  explicit TTypedStringTrigger(const TTriggerFactory& inFactory);
  TTypedStringTrigger(const TTypedStringTrigger& inOther);
  ~TTypedStringTrigger() override;

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // Throws XException (-123) without a string.
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  int Compare(const TBaseTrigger* inOther) const override;
  TBaseTrigger* Clone() const override { return new TTypedStringTrigger(*this); }
  TriggerType GetTriggerType() const override { return kTrigger_TypedString; }
  // The string's length, at most 30, when the typed characters are deleted; else 0.
  UInt32 GetNumberOfDeletes() const override;
  bool IsEmpty() const override { return CFStringGetLength(mTypedString.Get()) == 0; }
  CFStringRef GetTitle() const override;
  CFStringRef GetDescription() const override;
  CFStringRef GetShortDescription() const override;

  CFStringRef GetTypedString() const { return mTypedString.Get(); }
  void SetTypedString(CFStringRef inString);
  bool GetSimulateDeletes() const { return mSimulateDeletes; }
  void SetSimulateDeletes(bool inValue) { mSimulateDeletes = inValue; }

 private:
  CFCS mTypedString;
  bool mSimulateDeletes;
};

class TTypedStringTriggerFactory : public TTriggerFactory {
 public:
  TTypedStringTriggerFactory();
  TBaseTrigger* CreateTrigger() const override { return new TTypedStringTrigger(*this); }
  TBaseTriggerTypeManager* CreateManager() const override;
};
