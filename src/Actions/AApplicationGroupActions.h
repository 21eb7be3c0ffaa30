// Actions on all running applications at once: hide all, the others or the front one; quit
// all or the others; show all. Hiding and quitting leave the applications the user excluded
// from the switchers alone unless told not to.
#pragma once

#include "Actions/HBaseAction.h"

class AHideApplications : public HBaseAction {
 public:
  enum : SInt32 { kAll = 0, kOthers = 1, kCurrent = 2 };

  explicit AHideApplications(SInt32 inWhich = kOthers) : mWhich(inWhich) {}
  AHideApplications(const AHideApplications& inOther)
      : HBaseAction(inOther), mWhich(inOther.mWhich), mHonorExcluded(inOther.mHonorExcluded) {}

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // "HonorExcluded" defaults to true.
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  HBaseAction* Clone() const override { return new AHideApplications(*this); }
  // A hide-others action, whichever this is.
  HBaseAction* CreateNew() const override { return new AHideApplications; }
  SInt32 GetActionType() const override;
  // All: every application but the file manager, which comes to the front. Others: every
  // application, the front one included. Current: the front application.
  float DoAction() override;

  SInt32 GetWhich() const { return mWhich; }
  bool GetHonorExcluded() const { return mHonorExcluded; }
  void SetHonorExcluded(bool inHonor) { mHonorExcluded = inHonor; }

 private:
  SInt32 mWhich;
  bool mHonorExcluded = true;
};

class AQuitApplications : public HBaseAction {
 public:
  enum : SInt32 { kAll = 0, kOthers = 1 };

  explicit AQuitApplications(SInt32 inWhich = kAll) : mWhich(inWhich) {}
  AQuitApplications(const AQuitApplications& inOther)
      : HBaseAction(inOther), mWhich(inOther.mWhich), mHonorExcluded(inOther.mHonorExcluded) {}

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  HBaseAction* Clone() const override { return new AQuitApplications(*this); }
  // A quit-all action, whichever this is.
  HBaseAction* CreateNew() const override { return new AQuitApplications; }
  SInt32 GetActionType() const override { return mWhich == kOthers ? hkaQuitOthers : hkaQuitAll; }
  // Asks every running application (but the front one, for the others) to quit: 3 seconds each.
  float DoAction() override;

  SInt32 GetWhich() const { return mWhich; }
  bool GetHonorExcluded() const { return mHonorExcluded; }
  void SetHonorExcluded(bool inHonor) { mHonorExcluded = inHonor; }

 private:
  SInt32 mWhich;
  bool mHonorExcluded = true;
};

class AShowApplications : public HBaseAction {
 public:
  void SaveToDictionary(CFMutableDictionaryRef) const override {}
  void LoadFromDictionary(CFDictionaryRef) override {}
  HBaseAction* Clone() const override { return new AShowApplications(*this); }
  HBaseAction* CreateNew() const override { return new AShowApplications; }
  SInt32 GetActionType() const override { return hkaShowAll; }
  // Shows every hidden foreground application.
  float DoAction() override;
};
