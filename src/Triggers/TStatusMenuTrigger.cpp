#include "Triggers/TStatusMenuTrigger.h"

#include "CFMethods/CFFunctions.h"
#include "Carbon/OSTypes.h"
#include "Defines/ZXIconRegistry.h"
#include "HIFramework/TEventHandler.h"
#include "Triggers/THotKeyTrigger.h"
#include "Utility/SystemDefinedKeys.h"
#include "CFMethods/XAssert.h"

CFStringRef TStatusMenuTrigger::GetTitle() const { return CopyLocalizedString(CFSTR("tStatusMenuTitle")); }
CFStringRef TStatusMenuTrigger::GetDescription() const {
  return CopyLocalizedString(CFSTR("tStatusMenuTrigger_LongDescription"));
}
CFStringRef TStatusMenuTrigger::GetShortDescription() const {
  return CopyLocalizedString(CFSTR("tStatusMenuTrigger_ShortDescription"));
}

void TStatusMenuTriggerManager::RegisterTrigger(TBaseTrigger* inTrigger) {
  if (CastTrigger(inTrigger)) mRegistered.AddValue(inTrigger->GetSerialNumber());
}

void TStatusMenuTriggerManager::UnregisterTrigger(TBaseTrigger* inTrigger) {
  mRegistered.RemoveValue(inTrigger->GetSerialNumber());
}

void TStatusMenuTriggerManager::GetMenuBarListEntries(std::vector<TMenuBarListEntry*>& outMenuBarListEntries) const {
  XAssert( outMenuBarListEntries.size() == 0 );
  for (unsigned int serial : mRegistered.mSet) {
    auto* trigger = dynamic_cast<TStatusMenuTrigger*>(GetTrigger(serial));
    if (!trigger) continue;
    auto* entry = new TMenuBarListEntry;
    entry->mName.Adopt(trigger->CopyMacroName());
    if (!entry->mName.IsValid()) entry->mName.Adopt(CreateEmptyString());
    entry->mGroupName.Adopt(trigger->CopyMacroGroupName());
    if (!entry->mGroupName.IsValid()) entry->mGroupName.Adopt(CreateEmptyString());
    entry->mTriggerSerial = trigger->GetSerialNumber();
    entry->mKeyEquivalent.Adopt(CreateEmptyString());
    THotKeyTrigger* hotKey = trigger->GetMacroHotKeyTrigger();
    if (hotKey && hotKey->GetKeyCode() != kNoKeyCode && hotKey->GetKeyCode() < 256) {
      UniChar character = SystemDefinedKeys::GetCommandUniCharFromKeyCode(static_cast<UInt16>(hotKey->GetKeyCode()), 0);
      if (character >= 'A' && character <= 'Z') character = static_cast<UniChar>(character - 'A' + 'a');
      if (character != 0) {
        entry->mKeyEquivalent.Adopt(CFStringCreateWithCharacters(NULL, &character, 1));
        entry->mModifierMask = static_cast<UInt32>(CarbonToCocoaModifiers(hotKey->GetModifiers()));
      }
    }
    outMenuBarListEntries.push_back(entry);
  }
}

bool TStatusMenuTriggerManager::FireMenuItem(UInt32 inTriggerSerial) {
  if (!mRegistered.ContainsValue(inTriggerSerial)) return false;
  TBaseTrigger* trigger = CastTrigger(GetTrigger(inTriggerSerial));
  if (!trigger) return false;
  trigger->Fire();
  return true;
}

TStatusMenuTriggerFactory::TStatusMenuTriggerFactory()
    : TTriggerFactory(XIconSignature(kZXIconCreator, MakeOSType("QVI*"))) {}
