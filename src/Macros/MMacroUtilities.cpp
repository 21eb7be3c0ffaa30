#include "Macros/MMacroUtilities.h"

#include "Actions/AMacroGroupToggle.h"
#include "Actions/AQuickMacro.h"
#include "Actions/HActionList.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "Macros/MMacro.h"
#include "Macros/MMacroGroup.h"
#include "Macros/QuickMacroFile.h"
#include "Triggers/THotKeyTrigger.h"
#include "Triggers/TTriggerFactory.h"
#include "CFMethods/XAssert.h"

namespace {

// A name made of the localised format and one name.
void SetFormattedName(MMacro& ioMacro, CFStringRef inFormatKey, CFStringRef inName) {
  CFCS format(CopyLocalizedString(inFormatKey));
  CFCS name(CreateStringWithFormat(format.Get(), inName));
  ioMacro.SetName(name.Get());
}

void AddHotKeyTrigger(MMacro& ioMacro, UInt32 inKeyCode, UInt32 inModifiers, THotKeyTrigger::FireType inFireType) {
  auto* hotKey = static_cast<THotKeyTrigger*>(TTriggerFactory(kTrigger_HotKey).CreateTrigger());
  hotKey->SetKeyCodeAndModifiers(inKeyCode, inModifiers);
  hotKey->SetFireType(inFireType);
  ioMacro.AddTrigger(hotKey);
}

void AddPaletteAndStatusMenuTriggers(MMacro& ioMacro, bool inPalette, bool inStatusMenu) {
  if (inPalette) ioMacro.AddTrigger(TTriggerFactory(kTrigger_MacroPalette).CreateTrigger());
  if (inStatusMenu) ioMacro.AddTrigger(TTriggerFactory(kTrigger_StatusMenu).CreateTrigger());
}

}  // namespace

UInt32 BuildGroupToggleMacro(MMacroGroup& inGroup) {
  auto* macro = new MMacro;
  CFCS groupName(inGroup.GetName());
  SetFormattedName(*macro, CFSTR("aMacroGroupToggle_TargetNameFormat"), groupName.Get());
  CFCS groupUID(inGroup.GetUID());
  macro->SetEditUID(groupUID.Get());
  if (inGroup.GetToggleKeyCode() != kNoKeyCode)
    AddHotKeyTrigger(*macro, inGroup.GetToggleKeyCode(), inGroup.GetToggleModifiers(), THotKeyTrigger::Pressed);
  AddPaletteAndStatusMenuTriggers(*macro, inGroup.GetToggleInPalette(), inGroup.GetToggleInStatusMenu());
  auto* toggle = new AMacroGroupToggle;
  toggle->SetMacroGroupSerial(inGroup.GetSerial());
  macro->AddAction(toggle);
  inGroup.AddMacro(macro);
  return macro->GetSerial();
}

void BuildQuickMacro(MMacro& inHolder, HBaseAction* inAction) {
  AQuickMacro* action = inAction && inAction->GetActionType() == hkaQuickMacro ? static_cast<AQuickMacro*>(inAction) : NULL;
  XAssert( action );
  if (!action) return;
  MMacroGroup* group = inHolder.GetGroup();
  XAssert( group );
  if (!group) return;

  auto* macro = new MMacro;
  CFCS quickMacroUID(action->CopyQuickMacroUID());
  macro->SetUID(quickMacroUID.Get());
  CFCS holderUID(inHolder.GetUID());
  macro->SetEditUID(holderUID.Get());
  CFCS holderName(inHolder.GetName());
  SetFormattedName(*macro, CFSTR("aQuickMacro_TargetNameFormat"), holderName.Get());
  if (action->GetKeyCode() != kNoKeyCode)
    AddHotKeyTrigger(*macro, action->GetKeyCode(), action->GetModifiers(),
                     action->GetEnableRepeat() ? THotKeyTrigger::WhileDown : THotKeyTrigger::Pressed);
  AddPaletteAndStatusMenuTriggers(*macro, action->GetAddToMacroPalette(), action->GetAddToStatusMenu());
  HActionList recorded;
  if (GetQuickMacroActions(quickMacroUID.Get(), recorded)) macro->SetActionList(recorded);
  group->AddMacro(macro);
}

CFComparisonResult CompareMacroListEntries(const void* inA, const void* inB, void*) {
  CFStringRef keys[2];
  const void* entries[2] = {inA, inB};
  for (int i = 0; i < 2; ++i) {
    auto entry = static_cast<CFDictionaryRef>(entries[i]);
    if (!entry->Get(CFSTR("sort"), keys[i]) && !entry->Get(CFSTR("name"), keys[i])) keys[i] = CFSTR("");
  }
  // "Mail 2" before "mail 10", and never a tie between names that differ only in case.
  return CFStringCompare(keys[0], keys[1],
                         kCFCompareCaseInsensitive | kCFCompareNumerically | kCFCompareForcedOrdering);
}
