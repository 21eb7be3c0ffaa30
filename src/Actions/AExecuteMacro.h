// The execute-macro action: runs another macro, found by name or UID, a number of times, one
// run after the other, and completes once the last run has ended.
#pragma once

#include <functional>

#include "Actions/HBaseAction.h"
#include "CFMethods/CFContainer.h"

class AExecuteMacro : public HBaseAction {
 public:
  AExecuteMacro();
  AExecuteMacro(const AExecuteMacro& inOther);

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // XException (code -123) for a UID that is missing or a count missing or out of range.
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  HBaseAction* Clone() const override { return new AExecuteMacro(*this); }
  HBaseAction* CreateNew() const override { return new AExecuteMacro; }
  SInt32 GetActionType() const override { return hkaExecuteMacro; }
  float DoAction() override;
  // Starts the next run once the previous one has ended; true when no run is left or the macro
  // is not there.
  bool IsActionCompleted() override;
  // The runs take as long as they take.
  double TimeoutSeconds() const override { return 863913600.0; }

  CFStringRef GetMacroUID() const { return mMacroUID.Get(); }
  void SetMacroUID(CFStringRef inUID);
  UInt32 GetCount() const { return mCount; }
  void SetCount(UInt32 inCount) { mCount = inCount; }

  // Starts a run of the macro whose name or UID is the text, with the trigger-by text
  // "TriggerByExecuteMacro" and the tracking identifier; false when there is no such macro.
  // The macros live above this module and make this known here; until they do, the action
  // finds no macro.
  typedef std::function<bool(CFStringRef inMacroUID, CFTypeRef inTrackingID)> MacroRunner;
  static void SetMacroRunner(MacroRunner inRunner);

 private:
  CFContainer<CFTypeRef> mTrackingID;
  UInt32 mRemainingRuns;
  CFContainer<CFStringRef> mMacroUID;
  UInt32 mCount;
};
