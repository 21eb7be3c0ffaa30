// The status-menu trigger: puts its macro into the menu of the engine's status item. Its manager
// hands the menu one entry per registered trigger and fires the one the user chooses.
#pragma once

#include <vector>

#include "CFMethods/CFContainer.h"
#include "Triggers/TBaseTrigger.h"
#include "Triggers/TBaseTriggerTypeManager.h"
#include "Triggers/TTriggerFactory.h"
#include "XCAF/XSerialSet.h"

class TStatusMenuTrigger : public TBaseTrigger {
 public:
  explicit TStatusMenuTrigger(const TTriggerFactory& inFactory) : TBaseTrigger(inFactory) {}
  TStatusMenuTrigger(const TStatusMenuTrigger& inOther) : TBaseTrigger(inOther) {}
  ~TStatusMenuTrigger() override { Unregister(); }

  void SaveToDictionary(CFMutableDictionaryRef) const override {}
  void LoadFromDictionary(CFDictionaryRef) override {}
  int Compare(const TBaseTrigger*) const override { return 0; }
  TBaseTrigger* Clone() const override { return new TStatusMenuTrigger(*this); }
  TriggerType GetTriggerType() const override { return kTrigger_StatusMenu; }
  CFStringRef GetTitle() const override;
  CFStringRef GetDescription() const override;
  CFStringRef GetShortDescription() const override;
};

// One item of the status menu.
class TMenuBarListEntry {
 public:
  TMenuBarListEntry() = default;
  TMenuBarListEntry(const TMenuBarListEntry&) = delete;
  TMenuBarListEntry& operator=(const TMenuBarListEntry&) = delete;
  virtual ~TMenuBarListEntry() = default;

  CFStringRef GetName() const { return mName.Get(); }
  CFStringRef GetGroupName() const { return mGroupName.Get(); }
  UInt32 GetTriggerSerial() const { return mTriggerSerial; }
  // One lower-case character, or empty when the macro has no hot key that types one.
  CFStringRef GetKeyEquivalent() const { return mKeyEquivalent.Get(); }
  // AppKit modifier flags of the key equivalent; 0 without one.
  UInt32 GetModifierMask() const { return mModifierMask; }

  CFCS mName;
  CFCS mGroupName;
  UInt32 mTriggerSerial = 0;
  CFCS mKeyEquivalent;
  UInt32 mModifierMask = 0;
};

class TStatusMenuTriggerManager : public TBaseTriggerTypeManager {
 public:
  TriggerType GetTriggerType() const override { return kTrigger_StatusMenu; }
  void RegisterTrigger(TBaseTrigger* inTrigger) override;
  void UnregisterTrigger(TBaseTrigger* inTrigger) override;
  // Fills the empty vector with new entries the caller owns, in ascending trigger serial order.
  void GetMenuBarListEntries(std::vector<TMenuBarListEntry*>& outMenuBarListEntries) const;
  // The chosen item: fires its trigger while it is still registered; false when it is not.
  bool FireMenuItem(UInt32 inTriggerSerial);

 private:
  XSerialSet<unsigned int> mRegistered;
};

class TStatusMenuTriggerFactory : public TTriggerFactory {
 public:
  TStatusMenuTriggerFactory();
  TBaseTrigger* CreateTrigger() const override { return new TStatusMenuTrigger(*this); }
  TBaseTriggerTypeManager* CreateManager() const override { return new TStatusMenuTriggerManager(); }
};
