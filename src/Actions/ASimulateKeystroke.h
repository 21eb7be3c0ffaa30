// The simulate-keystroke action: one key with modifiers, posted to whichever window has the
// keyboard focus, complete once the keystroke delay has passed. The recorder makes these for
// the keys it sees and merges plain typed characters into insert-text actions.
#pragma once

#include "Actions/HBaseAction.h"

class ASimulateKeystroke : public HBaseAction {
 public:
  static constexpr UInt16 kReturnKeyCode = 36;

  ASimulateKeystroke() : mKeyCode(kReturnKeyCode), mModifiers(0), mReleaseAll(false), mStartTime(0) {}
  ASimulateKeystroke(const ASimulateKeystroke& inOther)
      : HBaseAction(inOther),
        mKeyCode(inOther.mKeyCode),
        mModifiers(inOther.mModifiers),
        mReleaseAll(inOther.mReleaseAll),
        mStartTime(0) {}

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // XException (code -123) for a key code or modifiers that are missing or out of range.
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  HBaseAction* Clone() const override { return new ASimulateKeystroke(*this); }
  HBaseAction* CreateNew() const override { return new ASimulateKeystroke; }
  SInt32 GetActionType() const override { return hkaSimulateKeystroke; }
  // Two plain or shifted printable keys become one typing insert-text action.
  HBaseAction* MergeWith(const HBaseAction* inNext) const override;
  // Names the key with its modifiers.
  CFStringRef GetTitle() const override;
  // 0.25 seconds for a key without modifiers, 1.0 with.
  float DoAction() override;
  // Once the keystroke delay of the most recent keystroke has passed.
  bool IsActionCompleted() override;

  virtual bool MatchesKeystroke(UInt32 inModifiers, UInt16 inKeyCode) const {
    return inModifiers == mModifiers && inKeyCode == mKeyCode;
  }
  void SetKeyCodeAndModifiers(UInt16 inKeyCode, UInt32 inModifiers) {
    mKeyCode = inKeyCode;
    mModifiers = inModifiers;
  }
  UInt16 GetKeyCode() const { return mKeyCode; }
  UInt32 GetModifiers() const { return mModifiers; }
  bool GetReleaseAll() const { return mReleaseAll; }
  void SetReleaseAll(bool inReleaseAll) { mReleaseAll = inReleaseAll; }

  // The printable character (32 to 126) the keystroke types in the current layout: only with no
  // modifiers or shift alone. 0 for any other.
  UniChar GetTypedCharacter() const;

 private:
  UInt16 mKeyCode;
  UInt32 mModifiers;
  bool mReleaseAll;
  double mStartTime;
};
