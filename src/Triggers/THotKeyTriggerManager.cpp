#include "Triggers/THotKeyTriggerManager.h"

#include <map>
#include <utility>
#include <vector>

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "Carbon/EventHotKeys.h"
#include "Triggers/TDuplicateMacroChooser.h"
#include "Triggers/THotKeyTrigger.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XErrorHandler.h"

namespace {

constexpr OSType kHotKeySignature = MakeOSType("ZR_X");
constexpr UInt32 kLastHotKeyID = 999999999;
constexpr UInt32 kTempDisableWrap = 999999999;

THotKeyTrigger* HotKeyTriggerOf(TBaseTrigger* inTrigger) { return inTrigger ? inTrigger->GetHotKeyTrigger() : NULL; }

struct TempDisableContext {
  UInt32 modifiers;
  UInt16 keyCode;
  UInt32 reenableID;
};

void TempDisableMatchingHotKeysApplier(const UInt32&, TBaseTrigger* const& inTrigger, void* inContext) {
  const auto* context = static_cast<const TempDisableContext*>(inContext);
  THotKeyTrigger* trigger = HotKeyTriggerOf(inTrigger);
  if (!trigger || trigger->GetKeyCode() != context->keyCode || trigger->GetModifiers() != context->modifiers ||
      !trigger->IsRegistered())
    return;
  CFCS description(trigger->GetDescription());
  XLog("Triggers", CFSTR("TempDisableMatchingHotKeysApplier disable %@"), description.Get());
  trigger->Unregister();
  trigger->SetReenableID(context->reenableID);
}

void TempReenableMatchingHotKeysApplier(const UInt32&, TBaseTrigger* const& inTrigger, void* inContext) {
  const UInt32 reenableID = *static_cast<const UInt32*>(inContext);
  THotKeyTrigger* trigger = HotKeyTriggerOf(inTrigger);
  if (!trigger || trigger->GetReenableID() != reenableID) return;
  CFCS description(trigger->GetDescription());
  XLog("Triggers", CFSTR("THotKeyTriggerManager::TempReenableMatchingHotKeys reenable %@"), description.Get());
  trigger->Register();
}

}  // namespace

THotKeyTriggerManager::THotKeyTriggerManager() {
  static const EventTypeSpec kEvents[] = {{kEventClassKeyboard, kEventHotKeyPressed},
                                          {kEventClassKeyboard, kEventHotKeyReleased}};
  AddEventTypes(2, kEvents);
  AddObserver(CFSTR("ZX_TempEnableHotKeyTriggers"));
  UCGRemoteControl::SetHotKeySetAside(this);
}

THotKeyTriggerManager::~THotKeyTriggerManager() {
  UCGRemoteControl::SetHotKeySetAside(NULL);
  RemoveAllObservers();
}

UInt32 THotKeyTriggerManager::NextHotKeyID() {
  while (gHotKeyIDToHotKeyRef.count(mNextHotKeyID)) {
    ++mNextHotKeyID;
    if (mNextHotKeyID > kLastHotKeyID) mNextHotKeyID = 1;
  }
  return mNextHotKeyID;
}

void THotKeyTriggerManager::RegisterTrigger(TBaseTrigger* inTrigger) {
  if (THotKeyTrigger* trigger = HotKeyTriggerOf(inTrigger))
    RegisterHotKey(trigger->GetKeyCode(), trigger->GetModifiers(), trigger->GetSerialNumber());
}

void THotKeyTriggerManager::UnregisterTrigger(TBaseTrigger* inTrigger) {
  if (THotKeyTrigger* trigger = HotKeyTriggerOf(inTrigger))
    UnregisterHotKey(trigger->GetKeyCode(), trigger->GetModifiers(), trigger->GetSerialNumber());
}

OSStatus THotKeyTriggerManager::RegisterHotKey(UInt32 inKeyCode, UInt32 inModifiers, UInt32 inSerial) {
  if (IsCommandTab(inKeyCode, inModifiers)) return RegisterCommandTab(inModifiers, inSerial);
  const auto combination = std::make_pair(inKeyCode, inModifiers);
  auto found = gKeyCodeModifierToHotKeyIDMap.find(combination);
  if (found != gKeyCodeModifierToHotKeyIDMap.end()) {
    gHotKeyIDToTriggerMap[found->second].AddValue(inSerial);
    return gHotKeyIDToHotKeyRef[found->second].status;
  }
  const UInt32 id = NextHotKeyID();
  const EventHotKeyID hotKeyID = {kHotKeySignature, id};
  EventHotKeyRef ref = NULL;
  OSStatus err = RegisterEventHotKey(inKeyCode, inModifiers, hotKeyID, GetEventDispatcherTarget(), 0, &ref);
  XAssertNoErr(err);
  if (err != noErr) {
    ref = NULL;
    ReportUnavailableHotKey(inKeyCode, inModifiers, err);
  }
  gKeyCodeModifierToHotKeyIDMap[combination] = id;
  gHotKeyIDToHotKeyRef[id] = {ref, err};
  gHotKeyIDToTriggerMap[id] = XSerialSet<unsigned int>();
  gHotKeyIDToTriggerMap[id].AddValue(inSerial);
  return err;
}

void THotKeyTriggerManager::ReportUnavailableHotKey(UInt32 inKeyCode, UInt32 inModifiers, OSStatus inStatus) {
  CFCS name(SystemDefinedKeys::CopyHotKeyString(inKeyCode, inModifiers, true));
  // X does not say who holds a grab; the window manager is named as a guess, never as fact.
  CFCS windowManager(inStatus == eventHotKeyExistsErr ? qvhotkeys::CopyWindowManagerName() : NULL);
  if (inStatus == eventHotKeyExistsErr && windowManager.IsValid())
    XLog("always", CFSTR("Hot key %@ is not available: another program holds it, perhaps %@. Unbind it there or choose another hot key."),
         name.Get(), windowManager.Get());
  else if (inStatus == eventHotKeyExistsErr)
    XLog("always", CFSTR("Hot key %@ is not available: another program holds it. Choose another hot key."), name.Get());
  else
    XLog("always", CFSTR("Hot key %@ is not available (error %d)"), name.Get(), static_cast<int>(inStatus));
}

void THotKeyTriggerManager::UnregisterHotKey(UInt32 inKeyCode, UInt32 inModifiers, UInt32 inSerial) {
  if (IsCommandTab(inKeyCode, inModifiers)) {
    UnregisterCommandTab(inModifiers, inSerial);
    return;
  }
  auto i = gKeyCodeModifierToHotKeyIDMap.find(std::make_pair(inKeyCode, inModifiers));
  if (i == gKeyCodeModifierToHotKeyIDMap.end()) {
    XAssert( i != gKeyCodeModifierToHotKeyIDMap.end() );
    return;
  }
  const UInt32 id = i->second;
  auto triggers = gHotKeyIDToTriggerMap.find(id);
  auto ref = gHotKeyIDToHotKeyRef.find(id);
  XAssert( triggers != gHotKeyIDToTriggerMap.end() );
  XAssert( ref != gHotKeyIDToHotKeyRef.end() );
  if (triggers == gHotKeyIDToTriggerMap.end() || ref == gHotKeyIDToHotKeyRef.end()) return;
  triggers->second.RemoveValue(inSerial);
  if (!triggers->second.mSet.empty()) return;
  XAssertNoErr(UnregisterEventHotKey( ref->second.ref ));
  gHotKeyIDToHotKeyRef.erase(ref);
  gHotKeyIDToTriggerMap.erase(triggers);
  gKeyCodeModifierToHotKeyIDMap.erase(i);
}

OSStatus THotKeyTriggerManager::HandleEvent(EventHandlerCallRef, TCarbonEvent& inEvent) {
  if (inEvent.GetClass() != kEventClassKeyboard ||
      (inEvent.GetKind() != kEventHotKeyPressed && inEvent.GetKind() != kEventHotKeyReleased))
    return eventNotHandledErr;
  const bool pressed = inEvent.GetKind() == kEventHotKeyPressed;
  EventHotKeyID hotKeyID = {0, 0};
  OSStatus result = inEvent.GetHotKeyIDParameter(kEventParamDirectObject, &hotKeyID);
  XAssertNoErr(result);
  if (result == noErr) {
    if (hotKeyID.signature == kHotKeySignature)
      HotKeyPressedOrReleased(hotKeyID.id, pressed);
    else if (hotKeyID.signature == kCommandTabTapSignature)
      HandleTappedKey(hotKeyID.id, pressed);
  }
  return pressed ? result : static_cast<OSStatus>(noErr);
}

void THotKeyTriggerManager::AnnounceHotKeyPressed() {
  // The application of signature 'KeyC' would be told of the press here. Applications have no
  // signatures on Linux, so there is none to tell.
  PostNotification(CFSTR("ZX_HotKeyTriggerPressed"), NULL, true);
}

// A press is announced first; a release is not.
void THotKeyTriggerManager::HotKeyPressedOrReleased(UInt32 inID, bool inPressed) {
  if (inPressed) AnnounceHotKeyPressed();
  auto i = gHotKeyIDToTriggerMap.find(inID);
  if (i == gHotKeyIDToTriggerMap.end()) {
    XAssert( i != gHotKeyIDToTriggerMap.end() );
    return;
  }
  // A copy: firing may register or unregister triggers.
  const XSerialSet<unsigned int> triggers = i->second;
  HotKeyPressedReleasedForTriggers(inPressed, triggers);
}

void THotKeyTriggerManager::HotKeyPressedReleasedForTriggers(bool inPressed, const XSerialSet<unsigned int>& inSerials) {
  std::vector<THotKeyTrigger*> toFire;
  for (unsigned int serial : inSerials.mSet) {
    THotKeyTrigger* pTrigger = HotKeyTriggerOf(GetTrigger(serial));
    if (!pTrigger) {
      XAssert( pTrigger );
      continue;
    }
    // The description is localised text: made only when the line is written.
    if (XLogCategoryEnabled("HotKey")) {
      CFCS description(pTrigger->GetDescription());
      XLog("HotKey", CFSTR("HotKeyPressedReleasedForTriggers pressed %d %@ (fire type %d)"), inPressed,
           description.Get(), static_cast<int>(pTrigger->GetFireType()));
    }
    switch (pTrigger->GetFireType()) {
      case THotKeyTrigger::WhileDown:
        if (inPressed)
          pTrigger->Engage(true, kKeyRepeatThreshold, kKeyRepeatInterval, kMaxKeyRepeatTime);
        else
          pTrigger->Disengage();
        break;
      case THotKeyTrigger::Released:
        if (!inPressed) toFire.push_back(pTrigger);
        break;
      default:
        XAssert( false );
        [[fallthrough]];
      case THotKeyTrigger::Pressed:
        if (inPressed) toFire.push_back(pTrigger);
        break;
    }
  }
  TDuplicateMacroChooser::FireOrOffer(std::vector<TBaseTrigger*>(toFire.begin(), toFire.end()),
                                      [](TBaseTrigger& inFirst) {
                                        return static_cast<THotKeyTrigger&>(inFirst).CopyHotKeyString(true);
                                      });
}

void THotKeyTriggerManager::TempDisableMatchingHotKeys(const UInt32& inModifiers, const UInt16& inKeyCode,
                                                       UInt32& outReenableID) {
  ++mTempDisableCounter;
  if (mTempDisableCounter == kTempDisableWrap) mTempDisableCounter = 1;
  XLog("Triggers", CFSTR("THotKeyTriggerManager::TempDisableMatchingHotKeys disable %08X %d -> %d"), inModifiers,
       inKeyCode, mTempDisableCounter);
  outReenableID = mTempDisableCounter;
  // The tap's combinations stay: a posted Command-Tab goes through the tap like the user's.
  if (IsCommandTab(inKeyCode, inModifiers)) return;
  TempDisableContext context = {inModifiers, inKeyCode, mTempDisableCounter};
  ForEachTrigger(TempDisableMatchingHotKeysApplier, &context);
}

void THotKeyTriggerManager::TempReenableMatchingHotKeys(const UInt32& inReenableID) {
  XLog("Triggers", CFSTR("THotKeyTriggerManager::TempReenableMatchingHotKeys post reenable %d"), inReenableID);
  CFContainer<CFMutableDictionaryRef> userInfo(CreateMutableDictionary(1));
  userInfo->SetValue(CFSTR("ReenableKey"), static_cast<SInt64>(inReenableID));
  PostNotification(CFSTR("ZX_TempEnableHotKeyTriggers"), userInfo.Get(), true);
}

void THotKeyTriggerManager::HandleNotification(CFStringRef inName, CFDictionaryRef inUserInfo) {
  if (CFStringCompare(inName, CFSTR("ZX_TempEnableHotKeyTriggers"), 0) == kCFCompareEqualTo) {
    UInt32 reenableID = 0;
    if (inUserInfo && CFGetTypeID(inUserInfo) == CFDictionaryGetTypeID() &&
        inUserInfo->Get(CFSTR("ReenableKey"), reenableID))
      ForEachTrigger(TempReenableMatchingHotKeysApplier, &reenableID);
    else
      XAssert( false );
  }
  XNotificationCenter::HandleNotification(inName, inUserInfo);
}
