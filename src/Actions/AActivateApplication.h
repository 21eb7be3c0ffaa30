// Activates one application: brings it to the front, launches it, or opens it again so that it
// shows a window; when it is in front already it can instead switch back, hide or quit. The
// macro then waits until the application is in front, or has left the front.
#pragma once

#include "Actions/HApplicationActionBase.h"

class AActivateApplication : public HApplicationActionBase {
 public:
  enum : SInt32 { kNormal = 0, kSwitchToLast = 1, kHide = 2, kQuit = 3 };
  enum : SInt32 { kNothingToWaitFor = 0, kWaitUntilInFront = 1, kWaitUntilLeftFront = 2 };

  AActivateApplication() = default;
  AActivateApplication(const AActivateApplication& inOther);

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // "ReopenWindows" defaults to false; "AlreadyActivatedActionType" is read by exact name,
  // anything else is Normal.
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  HBaseAction* Clone() const override { return new AActivateApplication(*this); }
  HBaseAction* CreateNew() const override { return new AActivateApplication; }
  SInt32 GetActionType() const override { return hkaActivateApplication; }
  float DoAction() override;
  bool IsActionCompleted() override;

  bool GetReopenWindows() const { return mReopenWindows; }
  void SetReopenWindows(bool inReopen) { mReopenWindows = inReopen; }
  SInt32 GetAlreadyActivatedAction() const { return mAlreadyActivatedAction; }
  void SetAlreadyActivatedAction(SInt32 inAction) { mAlreadyActivatedAction = inAction; }
  SInt32 GetCompletionState() const { return mCompletionState; }

 protected:
  CFStringRef TitleFormatKey() const override { return CFSTR("zxActivateApplicationTitleFormat"); }

 private:
  // Whether the application is in front now; false when it does not run.
  bool IsInFront(const FSRef& inFile, bool* outRunning, bool* outBackgroundOnly) const;

  bool mReopenWindows = false;
  SInt32 mAlreadyActivatedAction = kNormal;
  SInt32 mCompletionState = kNothingToWaitFor;  // not stored
};
