// Moves, resizes, closes, zooms, centres, minimises or selects windows of the front
// application: its front window, every window with a given title, or every window whose title
// contains a text. The requests go to the window manager; their results are not reported.
#pragma once

#include "Actions/HBaseAction.h"
#include "CFMethods/CFContainer.h"

class AManipulateWindow : public HBaseAction {
 public:
  enum : SInt32 {
    kResizeWindowByPercent = 0,
    kResizeWindowBy = 1,
    kResizeWindowTo = 2,
    kMoveWindowBy = 3,
    kMoveWindowTo = 4,
    kCloseWindow = 5,
    kZoomWindow = 6,
    kCenterWindow = 7,
    kMinimizeWindow = 8,
    kSelectWindow = 9,
  };
  enum : SInt32 { kFrontWindow = 0, kNamedWindow = 1, kWindowNameContaining = 2 };

  AManipulateWindow();
  AManipulateWindow(const AManipulateWindow& inOther);

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // "Targeting" and "Action" are required by name: XException "value >= 0" (-123) otherwise.
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  HBaseAction* Clone() const override { return new AManipulateWindow(*this); }
  HBaseAction* CreateNew() const override { return new AManipulateWindow; }
  SInt32 GetActionType() const override { return hkaManipulateWindow; }
  // Consecutive moves, or consecutive resizes by or to pixels, of the front window fold into one.
  HBaseAction* MergeWith(const HBaseAction* inNext) const override;
  CFStringRef GetTitle() const override;
  float DoAction() override;

  void SetAction(SInt32 inAction) { mAction = inAction; }
  void SetHorizontalAndVertical(SInt32 inHorizontal, SInt32 inVertical) {
    mHorizontal = inHorizontal;
    mVertical = inVertical;
  }
  // The name is needed for every targeting but the front window, which takes "".
  void SetTargeting(SInt32 inTargeting, CFStringRef inName);
  SInt32 GetAction() const { return mAction; }
  SInt32 GetTargeting() const { return mTargeting; }
  SInt32 GetHorizontal() const { return mHorizontal; }
  SInt32 GetVertical() const { return mVertical; }
  CFStringRef GetWindowName() const { return mWindowName.Get(); }

 private:
  SInt32 mAction;
  SInt32 mTargeting;
  CFCS mWindowName;
  SInt32 mHorizontal;
  SInt32 mVertical;
};
