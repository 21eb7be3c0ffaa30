// One run of a macro, or of actions sent to the engine: a timer on the main loop that owns a
// private copy of the actions and starts one per tick, polling each until it completes or
// times out. A run deletes itself when it is done, stopped or cancelled; nobody keeps a
// pointer to it, and every live run is in one process-wide list.
#pragma once

#include "Actions/HActionList.h"
#include "CoreFoundation/CFBase.h"
#include "CFMethods/CFContainer.h"
#include "XCAF/XEventLoopTimer.h"

class HBaseAction;
class TBaseTrigger;

class HExecuteActionListManager : public XEventLoopTimer {
 public:
  // The creator only does `new`: the run owns itself. A tracking identifier (retained, may be
  // NULL) lets the creator ask later whether the run is still going.
  HExecuteActionListManager(const HBaseAction& inAction, CFTypeRef inTrackingID);
  HExecuteActionListManager(const HActionList& inActions, CFTypeRef inTrackingID);
  // A macro's run, of its actions. inTrigger may be NULL; a hot-key trigger gives the run its
  // key code and modifiers, a typed-string trigger its backspaces.
  HExecuteActionListManager(const HActionList& inMacroActions, TBaseTrigger* inTrigger, CFTypeRef inTrackingID);

  // One tick.
  void Fire() override { HandleTimerEvent(); }
  virtual void HandleTimerEvent();
  ~HExecuteActionListManager() override;

  // Stops every run: the others at once, the one whose tick is running at the end of it.
  static void CancelAllMacros();
  static bool IsAnyExecuting();
  static bool IsMacroRunning(CFTypeRef trackingID);

  // The status item and the clipboard history live above this module and make themselves known
  // here; while one has not (the editor, which never starts a run), its part is left out.
  // The status item's icon turns while any run is going, from the first run to the end of the last.
  class IconRotation {
   public:
    virtual void StartIconRotation() = 0;
    virtual void StopIconRotation() = 0;

   protected:
    ~IconRotation() = default;
  };
  // The clipboard history is told after every executed action, so that it sees a change at once.
  class ClipboardCheck {
   public:
    virtual void CheckClipboardChanged() = 0;

   protected:
    ~ClipboardCheck() = default;
  };
  // NULL takes either away again.
  static void SetIconRotation(IconRotation* inRotation);
  static void SetClipboardCheck(ClipboardCheck* inCheck);

 private:
  explicit HExecuteActionListManager(CFTypeRef inTrackingID);
  void Register();
  bool FirstActiveActionStartsAtOnce();
  void HandleDoAction(HBaseAction* inAction);

  CFContainer<CFTypeRef> mTrackingID;
  UInt32 mKeyCode;
  UInt32 mModifiers;
  HActionList mActions;
  SInt64 mCurActionIndex;
  double mActionStartTime;
  bool mFirstAction;
  bool mWaiting;
  double mDueTime;
};
