// The macro-palette trigger: puts its macro into the global macro palette, which fires it when
// the user chooses it. Its manager hands the palette one entry per registered trigger, and
// opens the palette once the engine has started.
#pragma once

#include <functional>
#include <vector>

#include "Triggers/MacroPaletteItem.h"
#include "Triggers/TBaseTrigger.h"
#include "Triggers/TBaseTriggerTypeManager.h"
#include "Triggers/TTriggerFactory.h"
#include "XCAF/XNotificationCenter.h"
#include "XCAF/XSerialSet.h"

class TMacroPaletteTrigger : public TBaseTrigger {
 public:
  explicit TMacroPaletteTrigger(const TTriggerFactory& inFactory) : TBaseTrigger(inFactory) {}
  TMacroPaletteTrigger(const TMacroPaletteTrigger& inOther) : TBaseTrigger(inOther) {}
  ~TMacroPaletteTrigger() override { Unregister(); }

  void SaveToDictionary(CFMutableDictionaryRef) const override {}
  void LoadFromDictionary(CFDictionaryRef) override {}
  int Compare(const TBaseTrigger*) const override { return 0; }
  TBaseTrigger* Clone() const override { return new TMacroPaletteTrigger(*this); }
  TriggerType GetTriggerType() const override { return kTrigger_MacroPalette; }
  CFStringRef GetTitle() const override;
  CFStringRef GetDescription() const override;
  CFStringRef GetShortDescription() const override;
};

// One palette entry: its macro runs with the palette trigger as what started it.
class TFloatingWindowTriggerListEntry : public MacroPaletteItem {
 public:
  explicit TFloatingWindowTriggerListEntry(TMacroPaletteTrigger* inTrigger) : mTrigger(inTrigger) {}
  MMacro* GetMacro() const override { return mTrigger->GetMacro(); }
  void Fire() override { mTrigger->Fire(); }
  TMacroPaletteTrigger* GetTrigger() const { return mTrigger; }

 private:
  TMacroPaletteTrigger* mTrigger;  // not owned
};

class TMacroPaletteTriggerManager : public TBaseTriggerTypeManager, public XNotificationCenter {
 public:
  TMacroPaletteTriggerManager();
  ~TMacroPaletteTriggerManager() override;

  TriggerType GetTriggerType() const override { return kTrigger_MacroPalette; }
  void RegisterTrigger(TBaseTrigger* inTrigger) override;
  void UnregisterTrigger(TBaseTrigger* inTrigger) override;
  // ZX_PerformLaunchActions opens the global palette.
  void HandleNotification(CFStringRef inName, CFDictionaryRef inUserInfo) override;
  // Fills the empty vector with new entries the caller owns, in ascending trigger serial order.
  virtual void GetMacroItemList(std::vector<MacroPaletteItem*>& outMacroItemList) const;
  virtual size_t GetRegisteredCount() const { return mRegistered.mSet.size(); }

  // The palette module says here how the global palette is opened; empty takes it away again.
  static void SetPaletteOpener(std::function<void()> inOpener);

 private:
  XSerialSet<unsigned int> mRegistered;
};

class TMacroPaletteTriggerFactory : public TTriggerFactory {
 public:
  TMacroPaletteTriggerFactory();
  TBaseTrigger* CreateTrigger() const override { return new TMacroPaletteTrigger(*this); }
  TBaseTriggerTypeManager* CreateManager() const override { return new TMacroPaletteTriggerManager(); }
};
