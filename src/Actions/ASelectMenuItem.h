// The select-menu-item action: picks the menu item a path of titles leads to from the menu bar
// of the front application or of one named application, which is brought forward for the
// moment of the selection. A failure is logged and, with stop on failure, announced and ends
// the macro.
//
// Dictionary form: "TargetingType" ("Front" or "Specific"; anything else is "Front"),
// "TargetApplication" (an application dictionary, only for "Specific", and then required),
// "Menu" (array of strings, required) and "StopOnFailure" (boolean, true when missing).
#pragma once

#include <memory>

#include "Actions/HBaseAction.h"
#include "Carbon/Files.h"
#include "CFMethods/CFContainer.h"
#include "XCAF/XApplicationIdentifier.h"

class ASelectMenuItem : public HBaseAction {
 public:
  enum : SInt32 { kFront = 0, kSpecific = 1 };

  // Front, a path of two empty titles, stop on failure.
  ASelectMenuItem();
  // Shares the path, copies the target application; the failed flag is not copied.
  ASelectMenuItem(const ASelectMenuItem& inOther);
  ~ASelectMenuItem() override;

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // XException (code -123) when "Menu" is missing or no array; the application identifier's
  // own error for a "Specific" form without a usable "TargetApplication".
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  HBaseAction* Clone() const override { return new ASelectMenuItem(*this); }
  HBaseAction* CreateNew() const override { return new ASelectMenuItem; }
  SInt32 GetActionType() const override { return hkaSelectMenuItem; }
  CFStringRef GetTitle() const override;
  // 10.0 seconds when another application was brought forward for the selection, else 2.0,
  // whether the item was picked or not.
  float DoAction() override;
  // Whether the last DoAction failed with stop on failure on.
  bool ShouldStopMacro() override { return mFailed; }

  // Retains the path; NULL is kept as an empty path.
  void SetMenuItemPath(CFArrayRef inPath);
  CFArrayRef GetMenuItemPath() const { return mMenuItemPath.Get(); }
  // Specific with a file targets that file's application; Specific without one is Front.
  void SetTargeting(SInt32 inTargeting, const FSRef* inApplicationFile);
  SInt32 GetTargeting() const { return mTargeting; }
  const XApplicationIdentifier* GetTargetApplication() const { return mpTargetApp.get(); }
  bool GetStopOnFailure() const { return mStopOnFailure; }
  void SetStopOnFailure(bool inStop) { mStopOnFailure = inStop; }

  // Specific only, while the application runs: the key equivalent of the item the path leads
  // to, as Carbon modifier bits and its character.
  bool GetMenuItemCommandKey(UInt32& outModifiers, UniChar& outCharacter) const;

 private:
  SInt32 mTargeting = kFront;
  CFContainer<CFArrayRef> mMenuItemPath;
  std::unique_ptr<XApplicationIdentifier> mpTargetApp;
  bool mStopOnFailure = true;
  bool mFailed = false;
};
