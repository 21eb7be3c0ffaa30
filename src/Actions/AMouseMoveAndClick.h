// The mouse action: moves the pointer and/or clicks, with modifiers held, at a point given from
// a corner of the main screen, from a corner of the front window, or from where the pointer is.
#pragma once

#include "Actions/HBaseAction.h"
#include "CoreGraphics/CGGeometry.h"

class AMouseMoveAndClick : public HBaseAction {
 public:
  enum Action : SInt32 { Move = 0, Click = 1, MoveAndClick = 2 };
  enum Relative : SInt32 { Screen = 0, Window = 1, Mouse = 2 };
  enum Corner : SInt32 { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

  AMouseMoveAndClick()
      : mAction(MoveAndClick), mRelative(Window), mCorner(TopLeft), mHorizontal(0), mVertical(0), mModifiers(0) {}
  AMouseMoveAndClick(const AMouseMoveAndClick&) = default;

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  HBaseAction* Clone() const override { return new AMouseMoveAndClick(*this); }
  HBaseAction* CreateNew() const override { return new AMouseMoveAndClick; }
  SInt32 GetActionType() const override { return hkaMouseMoveAndClick; }
  CFStringRef GetTitle() const override;
  float DoAction() override;

  void SetPosition(SInt32 inHorizontal, SInt32 inVertical) {
    mHorizontal = inHorizontal;
    mVertical = inVertical;
  }
  void SetAction(Action inAction) { mAction = inAction; }
  void SetRelative(Relative inRelative) { mRelative = inRelative; }
  void SetCorner(Corner inCorner) { mCorner = inCorner; }
  void SetModifiers(UInt32 inModifiers) { mModifiers = inModifiers; }
  Action GetAction() const { return mAction; }
  Relative GetRelative() const { return mRelative; }
  Corner GetCorner() const { return mCorner; }
  SInt32 GetHorizontal() const { return mHorizontal; }
  SInt32 GetVertical() const { return mVertical; }
  UInt32 GetModifiers() const { return mModifiers; }

  // The frame of the front window, decorations included; false when there is none.
  static bool GetFrontWindowRect(CGRect& outRect);
  // Where the action acts.
  CGPoint ComputePoint() const;

 private:
  Action mAction;
  Relative mRelative;
  Corner mCorner;
  SInt32 mHorizontal;
  SInt32 mVertical;
  UInt32 mModifiers;
};
