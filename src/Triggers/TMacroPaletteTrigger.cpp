#include "Triggers/TMacroPaletteTrigger.h"

#include "CFMethods/CFFunctions.h"
#include "Carbon/OSTypes.h"
#include "Defines/ZXIconRegistry.h"
#include "CFMethods/XAssert.h"

namespace {

std::function<void()>& PaletteOpener() {
  static std::function<void()> sOpener;
  return sOpener;
}

}  // namespace

CFStringRef TMacroPaletteTrigger::GetTitle() const { return CopyLocalizedString(CFSTR("tFloatingWindowTitle")); }
CFStringRef TMacroPaletteTrigger::GetDescription() const {
  return CopyLocalizedString(CFSTR("tMacroPaletteTrigger_LongDescription"));
}
CFStringRef TMacroPaletteTrigger::GetShortDescription() const {
  return CopyLocalizedString(CFSTR("tMacroPaletteTrigger_ShortDescription"));
}

TMacroPaletteTriggerManager::TMacroPaletteTriggerManager() { AddObserver(CFSTR("ZX_PerformLaunchActions")); }

TMacroPaletteTriggerManager::~TMacroPaletteTriggerManager() { RemoveAllObservers(); }

void TMacroPaletteTriggerManager::RegisterTrigger(TBaseTrigger* inTrigger) {
  if (CastTrigger(inTrigger)) mRegistered.AddValue(inTrigger->GetSerialNumber());
}

void TMacroPaletteTriggerManager::UnregisterTrigger(TBaseTrigger* inTrigger) {
  mRegistered.RemoveValue(inTrigger->GetSerialNumber());
}

void TMacroPaletteTriggerManager::HandleNotification(CFStringRef inName, CFDictionaryRef inUserInfo) {
  if (CFStringCompare(inName, CFSTR("ZX_PerformLaunchActions"), 0) == kCFCompareEqualTo && PaletteOpener())
    PaletteOpener()();
  XNotificationCenter::HandleNotification(inName, inUserInfo);
}

void TMacroPaletteTriggerManager::GetMacroItemList(std::vector<MacroPaletteItem*>& outMacroItemList) const {
  XAssert( outMacroItemList.size() == 0 );
  for (unsigned int serial : mRegistered.mSet)
    if (auto* trigger = dynamic_cast<TMacroPaletteTrigger*>(GetTrigger(serial)))
      outMacroItemList.push_back(new TFloatingWindowTriggerListEntry(trigger));
}

void TMacroPaletteTriggerManager::SetPaletteOpener(std::function<void()> inOpener) {
  PaletteOpener() = std::move(inOpener);
}

TMacroPaletteTriggerFactory::TMacroPaletteTriggerFactory()
    : TTriggerFactory(XIconSignature(kSystemIconsCreator, MakeOSType("gwin"))) {}
