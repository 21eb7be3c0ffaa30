#include "Actions/HExecuteActionListManager.h"

#include <algorithm>
#include <vector>

#include "Actions/HBaseAction.h"
#include "Actions/TimeSavedHolder.h"
#include "CFMethods/CFFunctions.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/ZXPreferences.h"
#include "Triggers/TBaseTrigger.h"
#include "Triggers/THotKeyTrigger.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XCoreFoundation.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XException.h"

namespace {

constexpr double kFirstTickDelay = 0.01;
constexpr double kTickInterval = 0.001;
constexpr UInt16 kDeleteKeyCode = 51;

std::vector<HExecuteActionListManager*> gExecuteActionListManagers;
// The run an action of which may be cancelling everything: the run whose tick is executing,
// or a new run applying the limit. It ends at the end of its own tick, not at once.
HExecuteActionListManager* gCurrentManager = NULL;
// The run whose tick is on the stack, which must outlive the tick whatever happens in it.
HExecuteActionListManager* gTickingManager = NULL;
bool gAbortAll = false;

HExecuteActionListManager::IconRotation* gIconRotation = NULL;
HExecuteActionListManager::ClipboardCheck* gClipboardCheck = NULL;

// The event time: monotonic, so that a step of the wall clock neither times out every running
// action nor stretches a wait.
double Now() { return GetCurrentEventTime(); }

double InterActionDelay() {
  float seconds = kDefault_InterActionDelay;
  ZXPreferences::GetFloat(kPref_InterActionDelay, &seconds, kDefault_InterActionDelay);
  return seconds;
}

// One backspace, made through the action factory like any stored keystroke.
HBaseAction* NewDeleteKeystroke() {
  CFContainer<CFMutableDictionaryRef> dictionary(CreateMutableDictionary(3));
  dictionary->SetValue(CFSTR("MacroActionType"), GetActionTypeName(hkaSimulateKeystroke));
  dictionary->SetValue(CFSTR("KeyCode"), static_cast<SInt64>(kDeleteKeyCode));
  dictionary->SetValue(CFSTR("Modifiers"), static_cast<SInt64>(0));
  return HBaseAction::CreateFromDictionary(dictionary.Get());
}

bool IsSpared(const HExecuteActionListManager* inManager) {
  return inManager == gCurrentManager || inManager == gTickingManager;
}

}  // namespace

HExecuteActionListManager::HExecuteActionListManager(CFTypeRef inTrackingID)
    : XEventLoopTimer(GetMainEventLoop(), kFirstTickDelay, kTickInterval),
      mTrackingID(inTrackingID ? CFRetain(inTrackingID) : NULL),
      mKeyCode(kNoKeyCode),
      mModifiers(0),
      mCurActionIndex(-1),
      mActionStartTime(0),
      mFirstAction(true),
      mWaiting(false),
      mDueTime(0) {}

HExecuteActionListManager::HExecuteActionListManager(const HBaseAction& inAction, CFTypeRef inTrackingID)
    : HExecuteActionListManager(inTrackingID) {
  XLog("HExecuteActionListManager", CFSTR("HExecuteActionListManager::HExecuteActionListManager create from action"));
  if (HBaseAction* clone = inAction.Clone()) mActions.Append(clone);
  Register();
}

HExecuteActionListManager::HExecuteActionListManager(const HActionList& inActions, CFTypeRef inTrackingID)
    : HExecuteActionListManager(inTrackingID) {
  XLog("HExecuteActionListManager",
       CFSTR("HExecuteActionListManager::HExecuteActionListManager create from action list"));
  mActions.CopyFrom(inActions);
  Register();
}

HExecuteActionListManager::HExecuteActionListManager(const HActionList& inMacroActions, TBaseTrigger* inTrigger,
                                                     CFTypeRef inTrackingID)
    : HExecuteActionListManager(inTrackingID) {
  mActions.CopyFrom(inMacroActions);
  if (THotKeyTrigger* hotKey = inTrigger ? inTrigger->GetHotKeyTrigger() : NULL) {
    mKeyCode = hotKey->GetKeyCode();
    mModifiers = hotKey->GetModifiers();
  }
  if (const UInt32 deletes = inTrigger ? inTrigger->GetNumberOfDeletes() : 0) {
    XLog("TypedString", CFSTR("Simulate %d backspaces before macro"), static_cast<int>(deletes));
    for (UInt32 i = 0; i < deletes; ++i) mActions.Insert(0, NewDeleteKeystroke());
  }
  XLog("HExecuteActionListManager", CFSTR("HExecuteActionListManager::HExecuteActionListManager create from macro"));
  Register();
}

void HExecuteActionListManager::Register() {
  const bool wasEmpty = gExecuteActionListManagers.empty();
  gExecuteActionListManagers.push_back(this);
  if (wasEmpty && gIconRotation) gIconRotation->StartIconRotation();

  int limit = kDefault_MaximumSimultaneousMacros;
  ZXPreferences::GetInt(kPref_MaximumSimultaneousMacros, &limit, kDefault_MaximumSimultaneousMacros);
  if (static_cast<SInt64>(gExecuteActionListManagers.size()) > limit) {
    XLog("always", CFSTR("More than %d simultaneous macros - aborting everything"), limit);
    // When this run is made inside another run's tick (an action starting a macro), that run
    // stays current for the rest of its tick; it is spared and ends when its tick ends.
    HExecuteActionListManager* previous = gCurrentManager;
    gCurrentManager = this;
    CancelAllMacros();
    gCurrentManager = previous;
    mActions.Clear();
  }
  if (FirstActiveActionStartsAtOnce()) SetNextFireTime(0);
}

bool HExecuteActionListManager::FirstActiveActionStartsAtOnce() {
  for (CFIndex i = 0; i < mActions.GetCount(); ++i) {
    HBaseAction* action = mActions.Get(i);
    if (action && action->IsActive()) return action->StartsRunAtOnce();
  }
  return false;
}

HExecuteActionListManager::~HExecuteActionListManager() {
  XLog("HExecuteActionListManager", CFSTR("HExecuteActionListManager::HExecuteActionListManager destroy"));
  auto found = std::find(gExecuteActionListManagers.begin(), gExecuteActionListManagers.end(), this);
  if (found != gExecuteActionListManagers.end()) gExecuteActionListManagers.erase(found);
  if (gExecuteActionListManagers.empty() && gIconRotation) gIconRotation->StopIconRotation();
  mActions.Clear();
  mTrackingID.Adopt(NULL);
}

void HExecuteActionListManager::HandleTimerEvent() {
  HExecuteActionListManager* const previousTicking = gTickingManager;
  gTickingManager = this;
  gCurrentManager = this;
  gAbortAll = false;
  bool done = false;
  const double now = Now();

  // NULL before the first action.
  HBaseAction* const current = mActions.Get(mCurActionIndex);
  if (mWaiting) {
    mWaiting = mDueTime > now;
    if (!mWaiting) {
      mActionStartTime = now;
      HandleDoAction(current);
    }
  } else if (mCurActionIndex >= mActions.GetCount()) {
    XAssert( mCurActionIndex == -1 );
    done = true;
  } else if (!current || current->IsActionCompleted()) {
    if (current && current->ShouldStopMacro()) {
      done = true;
    } else {
      do {
        ++mCurActionIndex;
      } while (mCurActionIndex < mActions.GetCount() && !mActions.Get(mCurActionIndex)->IsActive());
      if (mCurActionIndex >= mActions.GetCount()) {
        done = true;
      } else {
        mActionStartTime = now;
        // The first action never waits, so the delay is only read for the later ones.
        if (!mFirstAction) {
          mDueTime = now + InterActionDelay();
          mWaiting = mDueTime > now;
        }
        if (!mWaiting) {
          HandleDoAction(mActions.Get(mCurActionIndex));
          mFirstAction = false;
        }
      }
    }
  } else if (now > mActionStartTime + current->TimeoutSeconds()) {
    // A timed-out action is not told; it goes with the list.
    done = true;
  }

  gCurrentManager = NULL;
  gTickingManager = previousTicking;
  if (gAbortAll || done) delete this;
}

void HExecuteActionListManager::HandleDoAction(HBaseAction* inAction) {
  if (!inAction) return;
  try {
    const float seconds = inAction->Execute(&mKeyCode, &mModifiers);
    AddTimeSaved(seconds);
    if (gClipboardCheck) gClipboardCheck->CheckClipboardChanged();
  } catch (const XException& e) {
    XLogUncaughtException(e, CFSTR("HExecuteActionListManager::HandleDoAction()"));
  } catch (...) {
    XLog("always", CFSTR("Caught Unknown Error while doing action in HExecuteActionListManager::HandleDoAction()"));
  }
}

void HExecuteActionListManager::CancelAllMacros() {
  for (;;) {
    auto doomed = std::find_if(gExecuteActionListManagers.begin(), gExecuteActionListManagers.end(),
                               [](const HExecuteActionListManager* m) { return !IsSpared(m); });
    if (doomed == gExecuteActionListManagers.end()) break;
    delete *doomed;
  }
  // A new run applying the limit inside another run's tick leaves two: both are spared.
  if (!(gTickingManager && gCurrentManager && gTickingManager != gCurrentManager))
    XAssert( gExecuteActionListManagers.size() <= 1 );
  gAbortAll = true;
}

bool HExecuteActionListManager::IsAnyExecuting() { return !gExecuteActionListManagers.empty(); }

bool HExecuteActionListManager::IsMacroRunning(CFTypeRef trackingID) {
  if (!trackingID) {
    XAssert( trackingID );
    return false;
  }
  for (const HExecuteActionListManager* manager : gExecuteActionListManagers)
    if (manager->mTrackingID.IsValid() && CFEqual(manager->mTrackingID.Get(), trackingID)) return true;
  return false;
}

void HExecuteActionListManager::SetIconRotation(IconRotation* inRotation) { gIconRotation = inRotation; }

void HExecuteActionListManager::SetClipboardCheck(ClipboardCheck* inCheck) { gClipboardCheck = inCheck; }
