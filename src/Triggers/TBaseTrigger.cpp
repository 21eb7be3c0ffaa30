#include "Triggers/TBaseTrigger.h"

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/ZXPreferences.h"
#include "Carbon/KeyRepeatThresholds.h"
#include "Triggers/TBaseTriggerTypeManager.h"
#include "Triggers/TTriggerManagerDomain.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XException.h"

namespace {

UInt32 gNextTriggerSerial = 1;

TBaseTrigger::MacroExecutor* gMacroExecutor = NULL;

constexpr double kTicksPerSecond = 60.0;

double SystemKeyRepeatThreshold() { return LMGetKeyThresh() / kTicksPerSecond; }
double SystemKeyRepeatInterval() { return LMGetKeyRepThresh() / kTicksPerSecond; }

double MaxKeyRepeatTime() {
  float seconds = kDefault_MaxKeyRepeatTime;
  ZXPreferences::GetFloat(kPref_MaxKeyRepeatTime, &seconds, kDefault_MaxKeyRepeatTime);
  // Zero or less would end every repeat at once or never; the default stands in.
  return seconds > 0 ? seconds : kDefault_MaxKeyRepeatTime;
}

// A repeat time of zero or less would make the timer fire once, or spin, instead of
// repeating: the keyboard's own value for that role stands in.
double ResolveRepeatTime(double inTime, double (*inSystemValue)()) {
  if (inTime == kKeyRepeatThreshold) return SystemKeyRepeatThreshold();
  if (inTime == kKeyRepeatInterval) return SystemKeyRepeatInterval();
  if (inTime == kMaxKeyRepeatTime) return MaxKeyRepeatTime();
  return inTime > 0 ? inTime : inSystemValue();
}

double ResolveMaximumTime(double inTime) {
  if (inTime == kMaxKeyRepeatTime) return MaxKeyRepeatTime();
  if (inTime == kKeyRepeatThreshold) return SystemKeyRepeatThreshold();
  if (inTime == kKeyRepeatInterval) return SystemKeyRepeatInterval();
  return inTime;
}

TriggerType TypeFromName(CFDictionaryRef inDictionary, const CFStringRef* inNames) {
  return static_cast<TriggerType>(inDictionary->Get(CFSTR("MacroTriggerType"), inNames, kTrigger_NONE));
}

}  // namespace

// The repeat handler.

TBaseTrigger::TriggerRepeatHandler::TriggerRepeatHandler(TBaseTrigger* inTrigger, bool inFireNow,
                                                         double inRepeatThreshold, double inRepeatInterval,
                                                         double inMaximumTime)
    : XEventLoopTimer(GetMainEventLoop(), 0.0, inRepeatThreshold),
      mTrigger(inTrigger),
      mFireCount(0),
      mFireNow(inFireNow),
      mRepeatThreshold(inRepeatThreshold),
      mRepeatInterval(inRepeatInterval),
      mMaximumTime(inMaximumTime),
      mStartTime(GetCurrentEventTime()) {
  XLog("Triggers", CFSTR("TriggerRepeatHandler delay %f interval %f"), mRepeatThreshold, mRepeatInterval);
  mTrigger->StartRepeating();
}

TBaseTrigger::TriggerRepeatHandler::~TriggerRepeatHandler() {
  mTrigger->StopRepeating();
  XLog("Triggers", CFSTR("TriggerRepeatHandler::~TriggerRepeatHandler"));
}

void TBaseTrigger::TriggerRepeatHandler::HandleTimerEvent() {
  ++mFireCount;
  XLog("Triggers", CFSTR("TriggerRepeatHandler::HandleTimerEvent firecount %ld"), static_cast<long>(mFireCount));
  if (mFireNow || mFireCount > 1) mTrigger->ExecuteMacro();
  if (mFireCount == 2) SetInterval(mRepeatInterval);
  if (mMaximumTime != kNoRepeatTimeLimit && GetCurrentEventTime() > mStartTime + mMaximumTime) {
    XLog("Triggers", CFSTR("TriggerRepeatHandler::HandleTimerEvent timing out"));
    // Deletes this handler: nothing may touch it afterwards.
    mTrigger->Disengage();
  }
}

// The trigger.

TBaseTrigger::TBaseTrigger(const TTriggerFactory& inFactory)
    : mFactory(inFactory),
      mSerialNumber(gNextTriggerSerial++),
      mMacro(NULL),
      mTriggerRepeater(NULL),
      mIsTriggerEngaged(false),
      mIsTriggerRepeating(false),
      mIsRegistered(false),
      mRegisteredType(kTrigger_NONE) {}

TBaseTrigger::TBaseTrigger(const TBaseTrigger& inOther) : TBaseTrigger(inOther.mFactory) {}

TBaseTrigger::~TBaseTrigger() {
  // Kinds unregister in their own destructors, while they are still whole; this catches any
  // that did not, so that no manager keeps a deleted trigger registered. By now the kind is
  // gone, which is why Unregister reaches the manager through the type noted at Register.
  TBaseTrigger::Unregister();
  DeleteRepeatHandler();
}

void TBaseTrigger::DeleteRepeatHandler() {
  TriggerRepeatHandler* handler = mTriggerRepeater;
  mTriggerRepeater = NULL;
  delete handler;
}

double TBaseTrigger::GetRepeatThreshold() const {
  XAssert( false );
  return 1.0;
}

double TBaseTrigger::GetRepeatInterval() const {
  XAssert( false );
  return 1.0;
}

void TBaseTrigger::BeginFiring() {}
void TBaseTrigger::EndFiring() {}
void TBaseTrigger::StartRepeating() { mIsTriggerRepeating = true; }
void TBaseTrigger::StopRepeating() { mIsTriggerRepeating = false; }

void TBaseTrigger::ExecuteMacro() {
  if (mMacro && gMacroExecutor) gMacroExecutor->ExecuteMacro(*mMacro, *this);
}

void TBaseTrigger::SetMacroExecutor(MacroExecutor* inExecutor) { gMacroExecutor = inExecutor; }

CFStringRef TBaseTrigger::CopyMacroUID() const {
  return mMacro && gMacroExecutor ? gMacroExecutor->CopyMacroUID(*mMacro) : NULL;
}

CFStringRef TBaseTrigger::CopyMacroName() const {
  return mMacro && gMacroExecutor ? gMacroExecutor->CopyMacroName(*mMacro) : NULL;
}

CFStringRef TBaseTrigger::CopyMacroGroupName() const {
  return mMacro && gMacroExecutor ? gMacroExecutor->CopyMacroGroupName(*mMacro) : NULL;
}

THotKeyTrigger* TBaseTrigger::GetMacroHotKeyTrigger() const {
  return mMacro && gMacroExecutor ? gMacroExecutor->GetMacroHotKeyTrigger(*mMacro) : NULL;
}

THotKeyTrigger* TBaseTrigger::GetHotKeyTrigger() { return NULL; }

bool TBaseTrigger::MatchesHotKey(UInt32, UInt32) const { return false; }

void TBaseTrigger::Register() {
  if (mIsRegistered) return;
  mIsRegistered = true;
  mRegisteredType = GetTriggerType();
  if (TBaseTriggerTypeManager* manager = TTriggerManagerDomain::GetManager(mRegisteredType))
    manager->RegisterTrigger(this);
}

void TBaseTrigger::Unregister() {
  if (!mIsRegistered) return;
  if (mIsTriggerEngaged) {
    XAssert( mIsTriggerRepeating );
    Disengage();
  }
  if (TBaseTriggerTypeManager* manager = TTriggerManagerDomain::GetManager(mRegisteredType))
    manager->UnregisterTrigger(this);
  mIsRegistered = false;
}

void TBaseTrigger::Fire() {
  XAssert( !mIsTriggerEngaged );
  XAssert( !mTriggerRepeater );
  XLog("Triggers", CFSTR("Trigger fire, doing macro action list ..."));
  if (!mIsTriggerEngaged) BeginFiring();
  ExecuteMacro();
  mIsTriggerEngaged = false;
  DeleteRepeatHandler();
  EndFiring();
}

void TBaseTrigger::Engage(bool inFireNow, double inRepeatThreshold, double inRepeatInterval, double inMaximumTime) {
  if (mIsTriggerEngaged) {
    XLog("Triggers", CFSTR("Trigger is currently engaged, IGNORING"));
    return;
  }
  XLog("Triggers", CFSTR("Trigger is not currently engaged, engaging ..."));
  BeginFiring();
  mIsTriggerEngaged = true;

  XAssert( !mTriggerRepeater );
  XLog("Triggers", CFSTR("Trigger has repeat, building repeat handler..."));
  DeleteRepeatHandler();

  const double repeatThreshold = inRepeatThreshold;
  const double repeatInterval = inRepeatInterval;
  XAssert( repeatThreshold != kKeyRepeatInterval );
  XAssert( repeatInterval != kKeyRepeatThreshold );
  mTriggerRepeater = new TriggerRepeatHandler(this, inFireNow, ResolveRepeatTime(repeatThreshold, SystemKeyRepeatThreshold),
                                              ResolveRepeatTime(repeatInterval, SystemKeyRepeatInterval),
                                              ResolveMaximumTime(inMaximumTime));
}

void TBaseTrigger::Disengage() {
  if (!mIsTriggerEngaged) {
    XLog("Triggers", CFSTR("Trigger is not currently engaged, IGNORING .."));
    return;
  }
  XLog("Triggers", CFSTR("Trigger is currently engaged, releasing .."));
  XAssert( mTriggerRepeater );
  DeleteRepeatHandler();
  mIsTriggerEngaged = false;
  EndFiring();
}

CFStringRef TBaseTrigger::GetTitleNS() const { return static_cast<CFStringRef>(AutoreleaseCFObject(GetTitle())); }

CFStringRef TBaseTrigger::GetDescriptionNS() const {
  return static_cast<CFStringRef>(AutoreleaseCFObject(GetDescription()));
}

CFStringRef TBaseTrigger::GetShortDescriptionNS() const {
  return static_cast<CFStringRef>(AutoreleaseCFObject(GetShortDescription()));
}

CFMutableDictionaryRef TBaseTrigger::CreateDictionary() const {
  CFMutableDictionaryRef dictionary = CreateMutableDictionary(0);
  dictionary->SetValue(CFSTR("MacroTriggerType"), GetTriggerTypeName(GetTriggerType()));
  SaveToDictionary(dictionary);
  return dictionary;
}

TBaseTrigger* TBaseTrigger::CreateTriggerFromDictionary(CFDictionaryRef dictionary) {
  XThrowIfNot(dictionary && dictionary->IsCorrectTypeID());
  TriggerType type = TypeFromName(dictionary, gTriggerTypeNames);
  if (type == kTrigger_NONE) type = TypeFromName(dictionary, gLegacyTriggerTypeNames);
  XThrowIfNot(type != kTrigger_NONE);

  TBaseTrigger* trigger = TTriggerFactory(type).CreateTrigger();
  XThrowIfNot(trigger);
  try {
    trigger->LoadFromDictionary(dictionary);
  } catch (const XException&) {
    delete trigger;
    throw;
  }
  return trigger;
}
