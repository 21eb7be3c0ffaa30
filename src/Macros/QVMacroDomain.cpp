#include "Macros/QVMacroDomain.h"

#include <memory>

#include "Actions/AApplicationLauncher.h"
#include "Actions/AProgramSwitcher.h"
#include "Actions/AWindowSwitcher.h"
#include "Actions/HBaseAction.h"
#include "CFMethods/CFContainer.h"
#include "Carbon/CarbonEvents.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/ZXPreferences.h"
#include "Triggers/THotKeyTrigger.h"
#include "Triggers/TTriggerFactory.h"
#include "XCAF/XException.h"

namespace {

constexpr UInt32 kTabKeyCode = 48;

struct Switcher {
  const PrefID& actionPref;
  SInt32 actionType;
  const PrefID& hotKeyPref;
  UInt32 defaultModifiers;
  HBaseAction* action;
  THotKeyTrigger* hotKey;
};

Switcher gProgramSwitcher = {kPref_QVMacroDomainProgramSwitcherAction, hkaProgramSwitcher,
                             kPref_QVMacroDomainProgramSwitcherHotKeyTrigger, cmdKey, NULL, NULL};
Switcher gWindowSwitcher = {kPref_QVMacroDomainWindowSwitcherAction, hkaWindowSwitcher,
                            kPref_QVMacroDomainWindowSwitcherHotKeyTrigger, controlKey, NULL, NULL};
Switcher gApplicationLauncher = {kPref_QVMacroDomainApplicationLauncherAction, hkaApplicationLauncher,
                                 kPref_QVMacroDomainApplicationLauncherHotKeyTrigger, controlKey | cmdKey, NULL, NULL};

// The stored dictionary of the preference, NULL when there is none.
CFDictionaryRef CopyStoredDictionary(const PrefID& inPref) {
  CFTypeRef stored = NULL;
  ZXPreferences::CopyObject(inPref, &stored, NULL);
  if (stored && CFGetTypeID(stored) != CFDictionaryGetTypeID()) {
    CFRelease(stored);
    stored = NULL;
  }
  return static_cast<CFDictionaryRef>(stored);
}

// A stored form that cannot be used is dropped without a word: the default stands in for it.
HBaseAction* NewStoredAction(const PrefID& inPref, SInt32 inType) {
  try {
    CFContainer<CFDictionaryRef> stored(CopyStoredDictionary(inPref));
    if (stored.IsNull()) return NULL;
    std::unique_ptr<HBaseAction> action(HBaseAction::CreateFromDictionary(stored.Get()));
    XThrowIfNot(action->GetActionType() == inType);
    return action.release();
  } catch (const XException&) {
    return NULL;
  }
}

THotKeyTrigger* NewStoredHotKeyTrigger(const PrefID& inPref) {
  try {
    CFContainer<CFDictionaryRef> stored(CopyStoredDictionary(inPref));
    if (stored.IsNull()) return NULL;
    std::unique_ptr<TBaseTrigger> trigger(TBaseTrigger::CreateTriggerFromDictionary(stored.Get()));
    XThrowIfNot(trigger->GetTriggerType() == kTrigger_HotKey);
    return static_cast<THotKeyTrigger*>(trigger.release());
  } catch (const XException&) {
    return NULL;
  }
}

}  // namespace

namespace QVMacroDomain {

HBaseAction* GetCachedAction(HBaseAction*& ioCache, SInt32 inActionType, const PrefID& inPref,
                             const std::function<HBaseAction*()>& inDefault) {
  if (!ioCache) ioCache = NewStoredAction(inPref, inActionType);
  if (!ioCache) ioCache = inDefault();
  return ioCache;
}

THotKeyTrigger* GetCachedHotKeyTrigger(THotKeyTrigger*& ioCache, const PrefID& inPref, UInt32 inKeyCode,
                                       UInt32 inModifiers) {
  if (!ioCache) ioCache = NewStoredHotKeyTrigger(inPref);
  if (!ioCache) {
    auto* hotKey = static_cast<THotKeyTrigger*>(TTriggerFactory(kTrigger_HotKey).CreateTrigger());
    hotKey->SetKeyCodeAndModifiers(inKeyCode, inModifiers);
    hotKey->SetFireType(THotKeyTrigger::Pressed);
    ioCache = hotKey;
  }
  return ioCache;
}

namespace {

// The cached action of the switcher, made of the type's defaults when nothing usable is stored.
HBaseAction* GetAction(Switcher& ioSwitcher) {
  const SInt32 type = ioSwitcher.actionType;
  return GetCachedAction(ioSwitcher.action, type, ioSwitcher.actionPref,
                         [type] { return HBaseAction::CreateActionOfType(type); });
}

THotKeyTrigger* GetHotKeyTrigger(Switcher& ioSwitcher) {
  return GetCachedHotKeyTrigger(ioSwitcher.hotKey, ioSwitcher.hotKeyPref, kTabKeyCode, ioSwitcher.defaultModifiers);
}

}  // namespace

AProgramSwitcher* GetProgramSwitcherAction() { return static_cast<AProgramSwitcher*>(GetAction(gProgramSwitcher)); }
AWindowSwitcher* GetWindowSwitcherAction() { return static_cast<AWindowSwitcher*>(GetAction(gWindowSwitcher)); }
AApplicationLauncher* GetApplicationLauncherAction() {
  return static_cast<AApplicationLauncher*>(GetAction(gApplicationLauncher));
}

THotKeyTrigger* GetProgramSwitcherHotKeyTrigger() { return GetHotKeyTrigger(gProgramSwitcher); }
THotKeyTrigger* GetWindowSwitcherHotKeyTrigger() { return GetHotKeyTrigger(gWindowSwitcher); }
THotKeyTrigger* GetApplicationLauncherHotKeyTrigger() { return GetHotKeyTrigger(gApplicationLauncher); }

void ReleaseAll() {
  for (Switcher* switcher : {&gProgramSwitcher, &gWindowSwitcher, &gApplicationLauncher}) {
    delete switcher->action;
    switcher->action = NULL;
    delete switcher->hotKey;
    switcher->hotKey = NULL;
  }
}

}  // namespace QVMacroDomain
