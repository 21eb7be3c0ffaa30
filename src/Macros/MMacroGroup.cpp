#include "Macros/MMacroGroup.h"

#include "Actions/HActionTypes.h"
#include "Actions/HBaseAction.h"
#include "Actions/MacroDeactivatorListener.h"
#include "Actions/ToggleMacroGroupController.h"
#include "CFMethods/CFFunctions.h"
#include "CFMethods/XAssert.h"
#include "Carbon/OSTypes.h"
#include "Defines/ZXIconRegistry.h"
#include "Macros/MMacro.h"
#include "Macros/MMacroUtilities.h"
#include "Macros/MacroGroupPaletteController.h"
#include "Macros/TMacroGroupListEntry.h"
#include "Triggers/THotKeyTrigger.h"
#include "Utility/NSStringExtensions.h"
#include "Utility/SystemDefinedKeys.h"
#include "XCAF/XErrorHandler.h"

namespace {

const CFStringRef kUntitledGroupKey = CFSTR("zxUntitledMacroGroup");
const CFStringRef kMacroDeactivator = CFSTR("MacroDeactivator");

// The flags as the register log shows them on entry to an operation.
struct Flags {
  int isActive;
  int isActivateEnabled;
  int wantsToBeRegistered;
};

bool HasPublicWebTrigger(MMacro* inMacro) {
  TTriggerList& triggers = inMacro->GetTriggers();
  for (CFIndex i = 0; i < triggers.GetCount(); ++i)
    if (triggers.Get(i)->GetTriggerType() == kTrigger_PublicWeb) return true;
  return false;
}

CFMutableDictionaryRef CreateMacroEntry(MMacro* inMacro) {
  CFMutableDictionaryRef entry = CreateMutableDictionary(0);
  CFCS name(inMacro->GetName());
  CFCS uid(inMacro->GetUID());
  entry->SetValue(CFSTR("sort"), name.Get());
  entry->SetValue(CFSTR("name"), NSStringZXExtension::stringWithoutSortingCharacters(name.Get()));
  entry->SetValue(CFSTR("uid"), uid.Get());
  return entry;
}

void AppendEntry(CFMutableArrayRef ioList, CFMutableDictionaryRef inEntry) {
  CFArrayAppendValue(ioList, inEntry);
  CFRelease(inEntry);
}

}  // namespace

MMacroGroup::MMacroGroup()
    : mIsActive(true),
      mIsActivateEnabled(true),
      mWantsToBeRegistered(false),
      mActivate(kMacroGroupActivateNormal),
      mToggleKeyCode(kNoKeyCode),
      mToggleModifiers(0),
      mToggleInPalette(false),
      mToggleInStatusMenu(false),
      mMacros(false),
      mToggleMacroSerial(0),
      mPalette(NULL),
      mDeactivatorInUse(false) {
  AddObserver(kMacroDeactivator);
  Reset();
}

MMacroGroup::~MMacroGroup() { Reset(); }

void MMacroGroup::Reset() {
  NewUID();
  DeleteAllMacros();
  mAppTarget.Clear();
  mIsActive = true;
  mIsActivateEnabled = true;
  mWantsToBeRegistered = false;
  mActivate = kMacroGroupActivateNormal;
  mToggleKeyCode = kNoKeyCode;
  mToggleModifiers = 0;
  mToggleInPalette = false;
  mToggleInStatusMenu = false;
  mToggleMacroSerial = 0;
  GiveUpDeactivatorUse();
  ClosePalette();
}

CFStringRef MMacroGroup::GetName() const {
  CFStringRef name = mName.IsValid() && CFStringGetLength(mName.Get()) > 0 ? mName.CopyRef() : CopyLocalizedString(kUntitledGroupKey);
  XAssert( name );
  return name;
}

void MMacroGroup::SetName(CFStringRef inName) { SetOwnName(mName, inName, kUntitledGroupKey); }

XIcon MMacroGroup::GetIcon() const {
  // Made once and kept for the process, past the application object.
  static const XIcon* sFolder = new XIcon(kSystemIconsCreator, MakeOSType("fldr"));
  switch (mActivate) {
    case kMacroGroupActivateNormal: return *sFolder;
    case kMacroGroupActivateOnce:
    case kMacroGroupActivateToggle: return XIcon(*sFolder, XIcon(kZXIconCreator, MakeOSType("HotB")));
    case kMacroGroupActivatePaletteOnce:
    case kMacroGroupActivatePaletteToggle:
    case kMacroGroupActivatePaletteAlways: return XIcon(*sFolder, XIcon(kZXIconCreator, MakeOSType("PalB")));
    default: return XIcon();
  }
}

CFStringRef MMacroGroup::GetNameNS() const { return static_cast<CFStringRef>(AutoreleaseCFObject(GetName())); }

XIcon MMacroGroup::GetListIcon() const { return mIsActive ? GetIcon() : XIcon::DimmedCopy(GetIcon()); }

void MMacroGroup::SetAppTarget(const MMacroAppTarget& inTarget) {
  if (mAppTarget != inTarget) mAppTarget = inTarget;
}

void MMacroGroup::SetToggleKeyCodeAndModifiers(UInt16 inKeyCode, UInt32 inModifiers) {
  mToggleKeyCode = inKeyCode;
  mToggleModifiers = inModifiers;
}

void MMacroGroup::AddMacro(MMacro* inMacro) {
  inMacro->SetGroup(this);
  mMacros.Add(inMacro->GetSerial(), inMacro);
}

void MMacroGroup::RemoveMacro(MMacro* inMacro) {
  inMacro->SetGroup(NULL);
  mMacros.mMap.erase(inMacro->GetSerial());
}

MMacro* MMacroGroup::GetMacroBySerial(UInt32 inSerial) const {
  MMacro* macro = NULL;
  return mMacros.Get(inSerial, &macro) ? macro : NULL;
}

void MMacroGroup::DeleteAllMacros() {
  std::vector<MMacro*> macros = Macros();
  mMacros.mMap.clear();
  for (MMacro* macro : macros) delete macro;
}

std::vector<MMacro*> MMacroGroup::Macros() const {
  std::vector<MMacro*> macros;
  mMacros.GetValues(macros);
  return macros;
}

std::vector<MMacro*> MMacroGroup::RegisteredMacros() const {
  std::vector<MMacro*> registered;
  for (MMacro* macro : Macros())
    if (macro->IsRegistered()) registered.push_back(macro);
  return registered;
}

void MMacroGroup::RegisterMacroTriggers() {
  const Flags f = {mIsActive, mIsActivateEnabled, mWantsToBeRegistered};
  CFCS name(GetName());
  XLog("register", CFSTR("RegisterMacroTriggers set %@ (mIsActive=%d,mIsActivateEnabled=%d,mWantsToBeRegistered=%d)"),
       name.Get(), f.isActive, f.isActivateEnabled, f.wantsToBeRegistered);
  mWantsToBeRegistered = true;
  if (!mIsActive) return;
  if (mIsActivateEnabled) {
    XLog("register", CFSTR("Apply Macro RegisterTriggers (mIsActive=%d,mIsActivateEnabled=%d,mWantsToBeRegistered=%d)"),
         f.isActive, f.isActivateEnabled, f.wantsToBeRegistered);
    for (MMacro* macro : Macros()) macro->RegisterTriggers();
    if (mActivate == kMacroGroupActivatePaletteAlways && !mPalette) OpenPalette();
  } else if (mToggleMacroSerial != 0) {
    MMacro* macro = GetMacroBySerial(mToggleMacroSerial);
    XAssert( macro );
    if (!macro) return;
    CFCS toggleName(macro->GetName());
    XLog("register",
         CFSTR("Apple RegisterTriggers to Toggle Macro %@ (mIsActive=%d,mIsActivateEnabled=%d,mWantsToBeRegistered=%d)"),
         toggleName.Get(), f.isActive, f.isActivateEnabled, f.wantsToBeRegistered);
    macro->RegisterTriggers();
  }
}

void MMacroGroup::UnregisterMacroTriggers() {
  const Flags f = {mIsActive, mIsActivateEnabled, mWantsToBeRegistered};
  CFCS name(GetName());
  XLog("register", CFSTR("UnregisterMacroTriggers set %@ (mIsActive=%d,mIsActivateEnabled=%d,mWantsToBeRegistered=%d)"),
       name.Get(), f.isActive, f.isActivateEnabled, f.wantsToBeRegistered);
  mWantsToBeRegistered = false;
  GiveUpDeactivatorUse();
  ClosePalette();
  for (MMacro* macro : Macros()) macro->UnregisterTriggers();
  ResetIsActivateEnabled();
}

void MMacroGroup::ResetIsActivateEnabled() {
  switch (mActivate) {
    case kMacroGroupActivateOnce:
    case kMacroGroupActivateToggle:
    case kMacroGroupActivatePaletteOnce:
    case kMacroGroupActivatePaletteToggle: mIsActivateEnabled = false; break;
    case kMacroGroupActivateNormal:
    case kMacroGroupActivatePaletteAlways: mIsActivateEnabled = true; break;
    default: break;
  }
}

void MMacroGroup::SetActivate(SInt32 inActivate) {
  mActivate = inActivate;
  if (!mWantsToBeRegistered) ResetIsActivateEnabled();
}

void MMacroGroup::Activate() {
  mIsActivateEnabled = true;
  RegisterMacroTriggers();
  switch (mActivate) {
    case kMacroGroupActivateOnce:
    case kMacroGroupActivateToggle: {
      CFCS name(GetName());
      ToggleMacroGroupController::Show(name.Get(), true);
      break;
    }
    case kMacroGroupActivatePaletteOnce:
    case kMacroGroupActivatePaletteToggle:
    case kMacroGroupActivatePaletteAlways:
      if (!mPalette) OpenPalette();
      break;
    default: break;
  }
}

void MMacroGroup::ClearIsActivateEnabled() {
  const Flags f = {mIsActive, mIsActivateEnabled, mWantsToBeRegistered};
  CFCS name(GetName());
  XLog("register", CFSTR("ClearIsActivateEnabled set %@ (mIsActive=%d,mIsActivateEnabled=%d,mWantsToBeRegistered=%d)"),
       name.Get(), f.isActive, f.isActivateEnabled, f.wantsToBeRegistered);
  mIsActivateEnabled = false;
  for (MMacro* macro : Macros()) macro->UnregisterTriggers();
  if (mWantsToBeRegistered)
    RegisterMacroTriggers();
  else
    ClosePalette();
  if (mActivate == kMacroGroupActivateToggle) ToggleMacroGroupController::Show(name.Get(), false);
}

void MMacroGroup::Deactivate() {
  GiveUpDeactivatorUse();
  ClosePalette();
  if (mIsActivateEnabled) ClearIsActivateEnabled();
}

void MMacroGroup::DoMacroGroupToggle() {
  const Flags f = {mIsActive, mIsActivateEnabled, mWantsToBeRegistered};
  CFCS name(GetName());
  XLog("register", CFSTR("DoMacroGroupToggle set %@ (mIsActive=%d,mIsActivateEnabled=%d,mWantsToBeRegistered=%d)"),
       name.Get(), f.isActive, f.isActivateEnabled, f.wantsToBeRegistered);
  XAssert( mIsActive );
  XAssert( mWantsToBeRegistered );
  XAssert( mActivate != kMacroGroupActivateNormal );
  GiveUpDeactivatorUse();
  if (!mIsActive || !mWantsToBeRegistered) return;
  switch (mActivate) {
    case kMacroGroupActivateNormal: XAssert( false ); break;
    case kMacroGroupActivateOnce:
      Activate();
      TakeDeactivatorUse();
      break;
    case kMacroGroupActivateToggle:
      if (mIsActivateEnabled)
        ClearIsActivateEnabled();
      else
        Activate();
      break;
    case kMacroGroupActivatePaletteOnce:
      if (!mPalette) Activate();
      TakeDeactivatorUse();
      break;
    case kMacroGroupActivatePaletteToggle:
    case kMacroGroupActivatePaletteAlways:
      if (mPalette)
        Deactivate();
      else
        Activate();
      break;
    default: break;
  }
}

void MMacroGroup::TakeDeactivatorUse() {
  if (mDeactivatorInUse) return;
  mDeactivatorInUse = true;
  MacroDeactivatorListener::Acquire();
}

void MMacroGroup::GiveUpDeactivatorUse() {
  if (!mDeactivatorInUse) return;
  mDeactivatorInUse = false;
  MacroDeactivatorListener::Release();
}

void MMacroGroup::OpenPalette() { mPalette = CreateMacroGroupPalette(this); }

void MMacroGroup::ClosePalette() {
  if (MacroGroupPaletteController* palette = mPalette) {
    mPalette = NULL;
    palette->Kill();
  }
}

void MMacroGroup::HandleNotification(CFStringRef inName, CFDictionaryRef inUserInfo) {
  if (CFStringCompare(inName, kMacroDeactivator, 0) == kCFCompareEqualTo) {
    if (mDeactivatorInUse) Deactivate();
  } else {
    XAssert( false );
  }
  XNotificationCenter::HandleNotification(inName, inUserInfo);
}

void MMacroGroup::PaletteWillClose() {
  mPalette = NULL;
  Deactivate();
}

MMacro* MMacroGroup::FindMacroByUID(CFStringRef inUID) const {
  MMacro* found = NULL;
  for (MMacro* macro : Macros())
    if (macro->MatchUID(inUID)) found = macro;
  return found;
}

void MMacroGroup::FindMacros(CFStringRef inText, UInt32& outCount, MMacro*& outFirst) const {
  outCount = 0;
  outFirst = NULL;
  for (MMacro* macro : RegisteredMacros()) {
    if (!macro->MatchName(inText) && !macro->MatchUID(inText)) continue;
    if (outCount++ == 0) outFirst = macro;
  }
}

UInt32 MMacroGroup::ExecuteMacrosByName(CFStringRef inText) const {
  CFCS format(CopyLocalizedString(CFSTR("TriggerByNameFormat")));
  CFCS triggerBy(CreateStringWithFormat(format.Get(), inText));
  UInt32 count = 0;
  for (MMacro* macro : RegisteredMacros()) {
    if (!macro->MatchName(inText) && !macro->MatchUID(inText)) continue;
    macro->ExecuteTriggeredBy(triggerBy.Get(), NULL);
    ++count;
  }
  return count;
}

CFMutableArrayRef MMacroGroup::CopyMacroList(UInt32 inKind) const {
  CFMutableArrayRef list = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  for (MMacro* macro : RegisteredMacros()) {
    switch (inKind) {
      case kMacroListAll: AppendEntry(list, CreateMacroEntry(macro)); break;
      case kMacroListPublicWeb:
        if (HasPublicWebTrigger(macro)) AppendEntry(list, CreateMacroEntry(macro));
        break;
      case kMacroListHotKeys: {
        TTriggerList& triggers = macro->GetTriggers();
        for (CFIndex i = 0; i < triggers.GetCount(); ++i) {
          THotKeyTrigger* hotKey = triggers.Get(i)->GetHotKeyTrigger();
          if (!hotKey) continue;
          CFMutableDictionaryRef entry = CreateMacroEntry(macro);
          CFCS key(hotKey->CopyHotKeyString(false));
          entry->SetValue(CFSTR("key"), key.Get());
          entry->SetValue(CFSTR("keycode"), static_cast<SInt64>(hotKey->GetKeyCode()));
          entry->SetValue(CFSTR("modifiers"), static_cast<SInt64>(hotKey->GetModifiers()));
          AppendEntry(list, entry);
        }
        break;
      }
      default: break;
    }
  }
  CFArraySortValues(list, CFRangeMake(0, CFArrayGetCount(list)), CompareMacroListEntries, NULL);
  return list;
}

void MMacroGroup::AddPaletteItems(std::vector<MacroPaletteItem*>& ioItems) const {
  for (MMacro* macro : RegisteredMacros())
    if (macro->GetSerial() != mToggleMacroSerial) ioItems.push_back(new TMacroGroupListEntry(macro));
}

void MMacroGroup::ResyncGroup() {
  std::vector<std::pair<MMacro*, HBaseAction*>> quickMacroActions;
  for (MMacro* macro : Macros())
    for (CFIndex i = 0; i < macro->GetActionCount(); ++i)
      if (HBaseAction* action = macro->GetAction(i); action->GetActionType() == hkaQuickMacro)
        quickMacroActions.emplace_back(macro, action);
  for (const auto& [macro, action] : quickMacroActions) BuildQuickMacro(*macro, action);
  if (mActivate != kMacroGroupActivateNormal) mToggleMacroSerial = BuildGroupToggleMacro(*this);
}
