// The scroll-wheel action: lines of the vertical wheel (positive up) or the horizontal one
// (positive left) where the pointer is, posted in steps.
#pragma once

#include "Actions/HBaseAction.h"

class AScrollWheelEvent : public HBaseAction {
 public:
  enum Direction : SInt32 { Horizontal = 0, Vertical = 1 };

  AScrollWheelEvent() : mAmount(1), mDirection(Vertical) {}
  AScrollWheelEvent(const AScrollWheelEvent&) = default;

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // XException (code -123) for an amount that is missing or not a 32-bit integer.
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  HBaseAction* Clone() const override { return new AScrollWheelEvent(*this); }
  HBaseAction* CreateNew() const override { return new AScrollWheelEvent; }
  SInt32 GetActionType() const override { return hkaScrollWheelEvent; }
  // Scrolls the same way add up.
  HBaseAction* MergeWith(const HBaseAction* inNext) const override;
  CFStringRef GetTitle() const override;
  float DoAction() override;

  SInt32 GetAmount() const { return mAmount; }
  Direction GetDirection() const { return mDirection; }
  void SetAmount(SInt32 inAmount) { mAmount = inAmount; }
  void SetDirection(Direction inDirection) { mDirection = inDirection; }

 private:
  SInt32 mAmount;
  Direction mDirection;
};
