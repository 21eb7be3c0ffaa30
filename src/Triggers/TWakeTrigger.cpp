#include "Triggers/TWakeTrigger.h"

#include <set>

#include "CFMethods/CFFunctions.h"
#include "Carbon/OSTypes.h"
#include "Defines/ZXIconRegistry.h"
#include "Triggers/TTriggerManagerDomain.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XNotificationCenter.h"

namespace {

// Hears the power watcher's wake and has the wake triggers fired.
class WakeWatcher : public XNotificationCenter {
 public:
  WakeWatcher() { AddObserver(CFSTR("ZX_SystemPowerWake")); }
  void HandleNotification(CFStringRef inName, CFDictionaryRef inUserInfo) override {
    if (CFStringCompare(inName, CFSTR("ZX_SystemPowerWake"), 0) == kCFCompareEqualTo) {
      if (auto* manager = dynamic_cast<TWakeTriggerManager*>(TTriggerManagerDomain::GetManager(kTrigger_Wake)))
        manager->FireAll();
    }
    XNotificationCenter::HandleNotification(inName, inUserInfo);
  }
};

void EnsureWakeWatcher() {
  static WakeWatcher* sWatcher = NULL;
  if (!sWatcher) sWatcher = new WakeWatcher();
}

long SerialOf(const TBaseTrigger* inTrigger) { return static_cast<long>(inTrigger->GetSerialNumber()); }

}  // namespace

TWakeTrigger::TWakeTrigger(const TTriggerFactory& inFactory) : TBaseTrigger(inFactory) {
  XLog("wake", CFSTR("Create Wake Trigger %ld"), SerialOf(this));
}

TWakeTrigger::TWakeTrigger(const TWakeTrigger& inOther) : TBaseTrigger(inOther) {
  XLog("wake", CFSTR("Clone to Wake Trigger %ld"), SerialOf(this));
}

TWakeTrigger::~TWakeTrigger() {
  XLog("wake", CFSTR("Destroy Wake Trigger %ld"), SerialOf(this));
  Unregister();
}

CFStringRef TWakeTrigger::GetTitle() const { return CopyLocalizedString(CFSTR("tWakeTitle")); }
CFStringRef TWakeTrigger::GetDescription() const { return CopyLocalizedString(CFSTR("tWakeTrigger_LongDescription")); }
CFStringRef TWakeTrigger::GetShortDescription() const {
  return CopyLocalizedString(CFSTR("tWakeTrigger_ShortDescription"));
}

void TWakeTriggerManager::RegisterTrigger(TBaseTrigger* inTrigger) {
  if (!CastTrigger(inTrigger)) return;
  EnsureWakeWatcher();
  mRegistered.AddValue(inTrigger->GetSerialNumber());
  XLog("wake", CFSTR("RegisterTrigger Wake Trigger %ld"), SerialOf(inTrigger));
}

void TWakeTriggerManager::UnregisterTrigger(TBaseTrigger* inTrigger) {
  mRegistered.RemoveValue(inTrigger->GetSerialNumber());
  XLog("wake", CFSTR("UnregisterTrigger Wake Trigger %ld"), SerialOf(inTrigger));
}

void TWakeTriggerManager::FireAll() {
  // A copy: a run may change what is registered.
  const std::set<unsigned int> serials = mRegistered.mSet;
  for (unsigned int serial : serials) {
    if (!mRegistered.ContainsValue(serial)) continue;
    XLog("wake", CFSTR("Fire Wake Trigger %ld"), static_cast<long>(serial));
    TBaseTrigger* pTrigger = GetTrigger(serial);
    if (!pTrigger) {
      XAssert( pTrigger );
      XLog("wake", CFSTR("Lost Wake Trigger %ld"), static_cast<long>(serial));
      continue;
    }
    pTrigger->Fire();
  }
}

TWakeTriggerFactory::TWakeTriggerFactory() : TTriggerFactory(XIconSignature(kSystemIconsCreator, MakeOSType("root"))) {}
