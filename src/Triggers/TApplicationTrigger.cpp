#include "Triggers/TApplicationTrigger.h"

#include <map>
#include <string>

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "Carbon/EventLoopTimers.h"
#include "Carbon/OSTypes.h"
#include "Defines/ZXIconRegistry.h"
#include "Triggers/TApplicationTriggerManager.h"
#include "Utility/NSStringExtensions.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XException.h"

namespace {

const CFStringRef kFireTypeNames[] = {CFSTR("Launch"), CFSTR("Activate"),    CFSTR("Deactivate"),
                                      CFSTR("Quit"),   CFSTR("WhileActive"), CFSTR("WhileRunning"), NULL};

std::map<std::string, double>& LastRunMap() {
  static std::map<std::string, double> sLastRun;
  return sLastRun;
}

bool IsFireType(SInt32 inValue) { return inValue >= TApplicationTrigger::Launch && inValue <= TApplicationTrigger::WhileRunning; }

}  // namespace

TApplicationTrigger::TApplicationTrigger(const TTriggerFactory& inFactory)
    : TBaseTrigger(inFactory), mFireType(Activate), mRepeatTime(kDefaultRepeatTime) {}

TApplicationTrigger::TApplicationTrigger(const TApplicationTrigger& inOther)
    : TBaseTrigger(inOther),
      mApplication(inOther.mApplication),
      mFireType(inOther.mFireType),
      mRepeatTime(inOther.mRepeatTime) {}

TApplicationTrigger::~TApplicationTrigger() { Unregister(); }

void TApplicationTrigger::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  CFContainer<CFMutableDictionaryRef> application(mApplication.CreateDictionary());
  if (application.IsValid()) outDictionary->SetValue(CFSTR("Application"), application.Get());
  const FireType fireType = IsFireType(mFireType) ? mFireType : Activate;
  outDictionary->SetValue(CFSTR("FireType2"), kFireTypeNames[fireType]);
  // The earlier form, for readers that know only four fire types and the repeat flag.
  const FireType legacy = fireType == WhileActive ? Activate : fireType == WhileRunning ? Launch : fireType;
  outDictionary->SetValue(CFSTR("FireType"), kFireTypeNames[legacy]);
  outDictionary->SetValue(CFSTR("TriggerRepeat"), fireType == WhileActive || fireType == WhileRunning);
  outDictionary->SetValue(CFSTR("RepeatTime"), static_cast<SInt64>(mRepeatTime));
}

void TApplicationTrigger::LoadFromDictionary(CFDictionaryRef inDictionary) {
  CFDictionaryRef application = NULL;
  CFTypeRef value = inDictionary->GetValue(CFSTR("Application"));
  if (!value) throw XException(CFSTR("app"), kXExceptionFailedCheck, __FILE__, __LINE__);
  application = static_cast<CFDictionaryRef>(value);
  mApplication = XApplicationIdentifier(application);

  const int current = inDictionary->Get(CFSTR("FireType2"), kFireTypeNames, -1);
  if (current >= 0) {
    mFireType = static_cast<FireType>(current);
  } else {
    mFireType = static_cast<FireType>(inDictionary->Get(CFSTR("FireType"), kFireTypeNames, Activate));
    bool repeat = false;
    inDictionary->Get(CFSTR("TriggerRepeat"), repeat, false);
    if (repeat && mFireType == Activate) mFireType = WhileActive;
    if (repeat && mFireType == Launch) mFireType = WhileRunning;
  }
  SInt32 repeatTime = kDefaultRepeatTime;
  mRepeatTime = inDictionary->Get(CFSTR("RepeatTime"), repeatTime) ? repeatTime : kDefaultRepeatTime;
}

void TApplicationTrigger::ExecuteMacro() {
  if (IsRepeatingFireType()) {
    CFCS uid(CopyMacroUID());
    if (uid.IsValid()) LastRunMap()[UTF8StringOf(uid.Get())] = GetCurrentEventTime();
  }
  TBaseTrigger::ExecuteMacro();
}

double TApplicationTrigger::LastRunOfMacro(CFStringRef inMacroUID) {
  if (!inMacroUID) return -1.0;
  auto found = LastRunMap().find(UTF8StringOf(inMacroUID));
  return found == LastRunMap().end() ? -1.0 : found->second;
}

int TApplicationTrigger::Compare(const TBaseTrigger* inOther) const {
  const auto* pTrigger = dynamic_cast<const TApplicationTrigger*>(inOther);
  if (!pTrigger) {
    XAssert( pTrigger );
    return 0;
  }
  if (mApplication < pTrigger->mApplication) return -1;
  if (pTrigger->mApplication < mApplication) return 1;
  if (int order = CompareValues(mFireType, pTrigger->mFireType)) return order;
  return IsRepeatingFireType() ? CompareValues(mRepeatTime, pTrigger->mRepeatTime) : 0;
}

CFStringRef TApplicationTrigger::GetTitle() const { return CopyLocalizedString(CFSTR("tApplicationTriggerTitle")); }

CFStringRef TApplicationTrigger::GetDescription() const {
  if (!mApplication.IsInitialized()) return GetTitle();
  static const CFStringRef kFormatKeys[] = {
      CFSTR("tApplicationTriggerLaunchesFormat"),    CFSTR("tApplicationTriggerActivatesFormat"),
      CFSTR("tApplicationTriggerDeactivatesFormat"), CFSTR("tApplicationTriggerQuitsFormat"),
      CFSTR("tApplicationTriggerWhilteActiveFormat"), CFSTR("tApplicationTriggerWhileRunningFormat")};
  SInt32 fireType = mFireType;
  if (!IsFireType(fireType)) {
    XAssert( false );
    fireType = Activate;
  }
  CFCS format(CopyLocalizedString(kFormatKeys[fireType]));
  CFCS name(mApplication.CopyName());
  CFCS repeat;
  if (IsRepeatingFireType()) {
    CFCS repeatFormat(CopyLocalizedString(CFSTR("tApplicationTriggerDescFormatRepeat")));
    CFCS duration(NSStringZXExtension::stringWithTimeInSeconds(mRepeatTime > 0 ? static_cast<unsigned>(mRepeatTime) : 0));
    repeat.Adopt(CreateStringWithFormat(repeatFormat.Get(), duration.Get()));
  } else {
    repeat.Adopt(CreateEmptyString());
  }
  return CreateStringWithFormat(format.Get(), name.IsValid() ? name.Get() : CFSTR(""), repeat.Get());
}

CFStringRef TApplicationTrigger::GetShortDescription() const {
  CFCS name(mApplication.CopyName());
  if (!name.IsValid()) return CreateEmptyString();
  if (CFStringHasSuffix(name.Get(), CFSTR(".app")))
    return CFStringCreateWithSubstring(NULL, name.Get(), CFRangeMake(0, CFStringGetLength(name.Get()) - 4));
  return static_cast<CFStringRef>(CFRetain(name.Get()));
}

TApplicationTriggerFactory::TApplicationTriggerFactory()
    : TTriggerFactory(XIconSignature(kSystemIconsCreator, MakeOSType("APPL"))) {}

TBaseTriggerTypeManager* TApplicationTriggerFactory::CreateManager() const { return new TApplicationTriggerManager(); }
