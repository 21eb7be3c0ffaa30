// The action behind the application launcher: the sources it collects applications from, the
// look of its HUD, and an identifier that every copy of the action shares, so that running a
// copy while its launcher is open advances that launcher.
#pragma once

#include <QColor>

#include "Actions/HBaseAction.h"
#include "CFMethods/CFContainer.h"
#include "XCAF/XApplicationList.h"

class AApplicationLauncher : public HBaseAction {
 public:
  // The sources of ApplicationMask.
  enum : SInt16 { kApplicationsFolders = 1, kUtilitiesFolders = 2, kRunningApplications = 4, kRecentApplications = 8 };

  AApplicationLauncher();
  // Shares the identifier; copies everything else.
  AApplicationLauncher(const AApplicationLauncher& inOther);

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // Never fails on bad values: each falls back to its default.
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  ~AApplicationLauncher() override;
  HBaseAction* Clone() const override;
  HBaseAction* CreateNew() const override;
  SInt32 GetActionType() const override { return hkaApplicationLauncher; }
  // Shows the launcher with the hot key's modifiers; the key code is unused.
  float Execute(UInt32* ioKeyCode, UInt32* ioModifiers) override;
  // Shows the launcher with no modifiers.
  float DoAction() override;
  bool StartsRunAtOnce() const override { return true; }

  CFUUIDRef GetUniqueID() const { return mUniqueID.Get(); }
  const QColor& GetColor() const { return mColor; }
  bool GetSwitcherUnderMouse() const { return mSwitcherUnderMouse; }
  bool GetHideOthers() const { return mHideOthers; }
  SInt16 GetApplicationMask() const { return mApplicationMask; }
  // Stored and copied; the launcher does not use it.
  bool GetExcludeRunning() const { return mExcludeRunning; }
  const XApplicationList& GetIncludedApplications() const { return mIncludedApplications; }
  const XApplicationList& GetExcludedApplications() const { return mExcludedApplications; }

  // Kept as plain RGB components with alpha.
  void SetColor(const QColor& inColor) { mColor = inColor.toRgb(); }

 private:
  float Show(UInt32* ioModifiers);

  CFContainer<CFUUIDRef> mUniqueID;
  QColor mColor;
  bool mSwitcherUnderMouse;
  bool mHideOthers;
  SInt16 mApplicationMask;
  bool mExcludeRunning;
  XApplicationList mIncludedApplications;
  XApplicationList mExcludedApplications;
};
