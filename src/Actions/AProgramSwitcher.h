// The action behind the program switcher: the look and behaviour of its HUD, and an identifier
// that every copy of the action shares, so that running any copy while its HUD is open
// advances that HUD instead of opening a second one.
#pragma once

#include <QColor>

#include "Actions/HBaseAction.h"
#include "CFMethods/CFContainer.h"
#include "XCAF/XApplicationList.h"

class AProgramSwitcher : public HBaseAction {
 public:
  // How the running applications are listed: by process name for ByLaunch, in the running
  // applications' own order (most recently active first) for the other two.
  enum SortOrder : SInt32 { ByLaunch = 0, ByAlphabetical = 1, ByUse = 2 };
  enum WindowType : SInt32 { VerticalList = 0, HorizontalIcons = 1, IconGrid = 2, CoverFlow = 3 };

  AProgramSwitcher();
  // Shares the identifier; copies everything else.
  AProgramSwitcher(const AProgramSwitcher& inOther);

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // Never fails on bad values: each falls back to its default.
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  ~AProgramSwitcher() override;
  HBaseAction* Clone() const override;
  HBaseAction* CreateNew() const override;
  SInt32 GetActionType() const override { return hkaProgramSwitcher; }
  // Shows the HUD with the hot key's modifiers as its tripped modifiers; the key code is unused.
  float Execute(UInt32* ioKeyCode, UInt32* ioModifiers) override;
  // Shows the HUD with no tripped modifiers: it stays open until the user ends it.
  float DoAction() override;
  bool StartsRunAtOnce() const override { return true; }

  CFUUIDRef GetUniqueID() const { return mUniqueID.Get(); }
  const XApplicationList& GetIncludedApplications() const { return mIncludedApplications; }
  SInt32 GetSortOrder() const { return mSortOrder; }
  SInt32 GetWindowType() const { return mWindowType; }
  const QColor& GetColor() const { return mColor; }
  SInt16 GetIconSize() const { return mIconSize; }
  bool GetSwitcherUnderMouse() const { return mSwitcherUnderMouse; }
  bool GetHideOthers() const { return mHideOthers; }
  bool GetMouseRollover() const { return mMouseRollover; }

  // A size outside 16 to 128 points is not taken: the failed check is printed and the size
  // stays as it was.
  void SetIconSize(SInt16 inSize);
  // Kept as plain RGB components with alpha.
  void SetColor(const QColor& inColor) { mColor = inColor.toRgb(); }

 private:
  float Show(UInt32* ioModifiers);

  CFContainer<CFUUIDRef> mUniqueID;
  XApplicationList mIncludedApplications;
  SInt32 mSortOrder;
  SInt32 mWindowType;
  QColor mColor;
  SInt16 mIconSize;
  bool mSwitcherUnderMouse;
  bool mHideOthers;
  bool mMouseRollover;
};
