#include "Macros/MMacroDomain.h"

#include "Actions/AApplicationLauncher.h"
#include "Actions/AExecuteMacro.h"
#include "Actions/AMacroGroupToggle.h"
#include "Actions/AProgramSwitcher.h"
#include "Actions/AWindowSwitcher.h"
#include "Actions/HBaseAction.h"
#include "CFMethods/CFFunctions.h"
#include "Macros/MMacro.h"
#include "Macros/MMacroGroup.h"
#include "Macros/MMacroUtilities.h"
#include "Macros/QVMacroDomain.h"
#include "Triggers/THotKeyTrigger.h"
#include "Triggers/TTriggerFactory.h"
#include "Utility/NSStringExtensions.h"
#include "XCAF/XApplicationIdentifier.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XException.h"
#include "XCAF/XNotificationCenter.h"

namespace {

MMacroDomain* gMacroDomain = NULL;

void ToggleGroupWithSerial(UInt32 inSerial) {
  if (MMacroDomain* domain = GetMacroDomain())
    if (MMacroGroup* group = domain->GetGroupBySerial(inSerial)) group->DoMacroGroupToggle();
}

// The execute-macro action's run: the registered macro of that name or UID, else any macro
// with that UID.
bool RunMacroForAction(CFStringRef inMacroUID, CFTypeRef inTrackingID) {
  MMacroDomain* domain = GetMacroDomain();
  if (!domain) return false;
  UInt32 count = 0;
  MMacro* macro = NULL;
  domain->FindMacros(inMacroUID, count, macro);
  if (!macro) macro = domain->FindMacroByUID(inMacroUID);
  if (!macro) return false;
  CFCS triggerBy(CopyLocalizedString(CFSTR("TriggerByExecuteMacro")));
  macro->Execute(NULL, triggerBy.Get(), inTrackingID);
  return true;
}

}  // namespace

MMacroDomain* GetMacroDomain() { return gMacroDomain; }

MMacroDomain::MMacroDomain() : mGroups(false) {
  XThrowIfNot(gMacroDomain == NULL);
  gMacroDomain = this;
  AMacroGroupToggle::SetGroupToggler(ToggleGroupWithSerial);
  AExecuteMacro::SetMacroRunner(RunMacroForAction);
  AdjustMacrosForApp(XApplicationIdentifier(XRunningApplicationsList::GetFrontProcess()));
}

MMacroDomain::~MMacroDomain() {
  DeleteAllGroups();
  if (gMacroDomain == this) {
    gMacroDomain = NULL;
    AMacroGroupToggle::SetGroupToggler(nullptr);
    AExecuteMacro::SetMacroRunner(nullptr);
  }
}

void MMacroDomain::HandleFrontAppChanged(const ProcessSerialNumber& inNewFront, const ProcessSerialNumber&) {
  AdjustMacrosForApp(XApplicationIdentifier(inNewFront));
}

std::vector<MMacroGroup*> MMacroDomain::Groups() const {
  std::vector<MMacroGroup*> groups;
  mGroups.GetValues(groups);
  return groups;
}

MMacroGroup* MMacroDomain::GetGroupBySerial(UInt32 inSerial) const {
  MMacroGroup* group = NULL;
  return mGroups.Get(inSerial, &group) ? group : NULL;
}

void MMacroDomain::AddGroup(MMacroGroup* inGroup) { mGroups.Add(inGroup->GetSerial(), inGroup); }

void MMacroDomain::ForEachGroup(void (*inCallback)(const UInt32&, MMacroGroup* const&, void*), void* inContext) const {
  mGroups.ForEach(inCallback, inContext);
}

void MMacroDomain::DeleteAllGroups() {
  // Detached first: a group's macros may look the domain up while they go.
  std::vector<MMacroGroup*> groups = Groups();
  mGroups.mMap.clear();
  for (MMacroGroup* group : groups) {
    group->DeleteAllMacros();
    delete group;
  }
}

bool MMacroDomain::FindGroupNamed(CFStringRef inName, MMacroGroup*& outGroup) const {
  for (MMacroGroup* group : Groups()) {
    CFCS name(group->GetName());
    if (CFStringCompare(name.Get(), inName, kCFCompareLocalized) == kCFCompareEqualTo) {
      outGroup = group;
      return true;
    }
  }
  return false;
}

MMacroGroup* MMacroDomain::GetOrCreateGroupNamed(CFStringRef inName) {
  MMacroGroup* foundMacroGroup = NULL;
  if (!FindGroupNamed(inName, foundMacroGroup)) {
    foundMacroGroup = new MMacroGroup;
    foundMacroGroup->SetName(inName);
    foundMacroGroup->SetAppTarget(MMacroAppTarget());
    AddGroup(foundMacroGroup);
  }
  XConsoleAssert(foundMacroGroup != NULL);
  return foundMacroGroup;
}

MMacroGroup* MMacroDomain::GetSwitcherGroup() {
  CFCS name(CopyLocalizedString(CFSTR("hkSwitcherGroupName")));
  return GetOrCreateGroupNamed(name.Get());
}

MMacroGroup* MMacroDomain::GetDefaultGroup() {
  CFCS name(CopyLocalizedString(CFSTR("hkDefaultMacroGroupName")));
  return GetOrCreateGroupNamed(name.Get());
}

MMacro* MMacroDomain::FindMacroByUID(CFStringRef inUID) const {
  for (MMacroGroup* group : Groups())
    if (MMacro* macro = group->FindMacroByUID(inUID)) return macro;
  return NULL;
}

void MMacroDomain::FindMacros(CFStringRef inText, UInt32& outCount, MMacro*& outFirst) const {
  outCount = 0;
  outFirst = NULL;
  for (MMacroGroup* group : Groups()) {
    UInt32 count = 0;
    MMacro* first = NULL;
    group->FindMacros(inText, count, first);
    if (count > 0 && outCount == 0) {
      XAssert( first );
      outFirst = first;
    }
    outCount += count;
  }
}

UInt32 MMacroDomain::ExecuteMacrosByName(CFStringRef inText) const {
  UInt32 count = 0;
  for (MMacroGroup* group : Groups()) count += group->ExecuteMacrosByName(inText);
  return count;
}

void MMacroDomain::AdjustMacrosForApp(const XApplicationIdentifier& inApplication) {
  // Each target is asked once, so that both passes agree.
  std::vector<std::pair<MMacroGroup*, bool>> groups;
  for (MMacroGroup* group : Groups()) groups.emplace_back(group, group->GetAppTarget().Matches(inApplication));
  for (const auto& [group, matches] : groups)
    if (!matches) group->UnregisterMacroTriggers();
  for (const auto& [group, matches] : groups)
    if (matches) group->RegisterMacroTriggers();
  XNotificationCenter::PostNotification(CFSTR("ZX_AdjustedMacrosForApp"), NULL, true);
}

void MMacroDomain::ResyncAllGroups() {
  for (MMacroGroup* group : Groups()) group->ResyncGroup();
}

CFMutableArrayRef MMacroDomain::CopyMacroList(UInt32 inKind) const {
  CFMutableArrayRef list = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  for (MMacroGroup* group : Groups()) {
    CFContainer<CFMutableArrayRef> macros(group->CopyMacroList(inKind));
    if (CFArrayGetCount(macros.Get()) == 0) continue;
    CFContainer<CFMutableDictionaryRef> entry(CreateMutableDictionary(0));
    CFCS name(group->GetName());
    entry->SetValue(CFSTR("sort"), name.Get());
    entry->SetValue(CFSTR("name"), NSStringZXExtension::stringWithoutSortingCharacters(name.Get()));
    entry->SetValue(CFSTR("macros"), macros.Get());
    CFArrayAppendValue(list, entry.Get());
  }
  CFArraySortValues(list, CFRangeMake(0, CFArrayGetCount(list)), CompareMacroListEntries, NULL);
  return list;
}

void RebuildMacroDomain() {
  MMacroDomain* domain = GetMacroDomain();
  XAssert( domain );
  if (!domain) return;
  domain->DeleteAllGroups();
  QVMacroDomain::ReleaseAll();
  BuildSwitcherMacros(*domain);
  domain->GetDefaultGroup();
}

void BuildSwitcherMacros(MMacroDomain& ioDomain) {
  MMacroGroup* group = ioDomain.GetSwitcherGroup();
  const struct {
    CFStringRef nameKey;
    HBaseAction* (*action)();
    THotKeyTrigger* (*hotKey)();
  } switchers[] = {
      {CFSTR("qvProgramSwitcherMacroName"), []() -> HBaseAction* { return QVMacroDomain::GetProgramSwitcherAction(); },
       QVMacroDomain::GetProgramSwitcherHotKeyTrigger},
      {CFSTR("qvWindowSwitcherMacroName"), []() -> HBaseAction* { return QVMacroDomain::GetWindowSwitcherAction(); },
       QVMacroDomain::GetWindowSwitcherHotKeyTrigger},
      {CFSTR("qvApplicationLauncherMacroName"),
       []() -> HBaseAction* { return QVMacroDomain::GetApplicationLauncherAction(); },
       QVMacroDomain::GetApplicationLauncherHotKeyTrigger},
  };
  for (const auto& switcher : switchers) {
    auto* macro = new MMacro;
    CFCS name(CopyLocalizedString(switcher.nameKey));
    macro->SetName(name.Get());
    macro->AddAction(switcher.action()->Clone());
    macro->AddTrigger(switcher.hotKey()->Clone());
    macro->AddTrigger(TTriggerFactory(kTrigger_StatusMenu).CreateTrigger());
    group->AddMacro(macro);
  }
}
