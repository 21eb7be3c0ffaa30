#include "Actions/ASelectMenuItem.h"

#include "Actions/HButtonAndMenuFailure.h"
#include "Actions/HFailedCallReport.h"
#include "CFMethods/CFFunctions.h"
#include "Carbon/Processes.h"
#include "Utility/NSStringExtensions.h"
#include "Utility/XAXMenuBar.h"
#include "Utility/XAXMenuItemElement.h"
#include "XCAF/XAXApplicationElement.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XException.h"
#include "XCAF/XProcessSerialNumberList.h"

namespace {

const CFStringRef kTargetingNames[] = {CFSTR("Front"), CFSTR("Specific"), NULL};

// Stands for a failed menu-bar or item search until the pick itself answers.
constexpr OSStatus kMenuSearchFailed = -5620;

CFStringRef TitleAt(CFArrayRef inPath, CFIndex inIndex) {
  CFTypeRef value = CFArrayGetValueAtIndex(inPath, inIndex);
  return value && CFGetTypeID(value) == CFStringGetTypeID() ? static_cast<CFStringRef>(value) : CFSTR("");
}

CFArrayRef CreateDefaultPath() {
  const void* titles[] = {CFSTR(""), CFSTR("")};
  return CFArrayCreate(kCFAllocatorDefault, titles, 2, &kCFTypeArrayCallBacks);
}

}  // namespace

ASelectMenuItem::ASelectMenuItem() : mMenuItemPath(CreateDefaultPath()) {}

ASelectMenuItem::ASelectMenuItem(const ASelectMenuItem& inOther)
    : HBaseAction(inOther),
      mTargeting(inOther.mTargeting),
      mMenuItemPath(inOther.mMenuItemPath),
      mpTargetApp(inOther.mpTargetApp ? std::make_unique<XApplicationIdentifier>(*inOther.mpTargetApp) : nullptr),
      mStopOnFailure(inOther.mStopOnFailure) {}

ASelectMenuItem::~ASelectMenuItem() = default;

void ASelectMenuItem::SetMenuItemPath(CFArrayRef inPath) {
  if (inPath) CFRetain(inPath);
  mMenuItemPath.Adopt(inPath ? inPath : CFArrayCreate(kCFAllocatorDefault, NULL, 0, &kCFTypeArrayCallBacks));
}

void ASelectMenuItem::SetTargeting(SInt32 inTargeting, const FSRef* inApplicationFile) {
  mpTargetApp.reset();
  if (inTargeting == kSpecific && inApplicationFile) {
    mpTargetApp = std::make_unique<XApplicationIdentifier>(*inApplicationFile);
    mTargeting = kSpecific;
  } else {
    mTargeting = kFront;
  }
}

void ASelectMenuItem::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  const bool specific = mTargeting == kSpecific && mpTargetApp;
  outDictionary->SetValue(CFSTR("TargetingType"), kTargetingNames[specific ? kSpecific : kFront]);
  if (specific) {
    CFContainer<CFMutableDictionaryRef> application(mpTargetApp->CreateDictionary());
    outDictionary->SetValue(CFSTR("TargetApplication"), application.Get());
  }
  outDictionary->SetValue(CFSTR("Menu"), mMenuItemPath.Get());
  outDictionary->SetValue(CFSTR("StopOnFailure"), mStopOnFailure ? kCFBooleanTrue : kCFBooleanFalse);
}

void ASelectMenuItem::LoadFromDictionary(CFDictionaryRef inDictionary) {
  mpTargetApp.reset();
  mTargeting = inDictionary->Get(CFSTR("TargetingType"), kTargetingNames, kFront);
  if (mTargeting == kSpecific) {
    CFTypeRef stored = NULL;
    inDictionary->Get(CFSTR("TargetApplication"), stored);
    // The identifier rejects a missing value or one of another type with its own error.
    mpTargetApp = std::make_unique<XApplicationIdentifier>(static_cast<CFDictionaryRef>(stored));
  }
  CFTypeRef menu = NULL;
  if (!inDictionary->Get(CFSTR("Menu"), menu) || CFGetTypeID(menu) != CFArrayGetTypeID())
    XThrow(CFSTR("dictionary->Get( CFSTR(\"Menu\"), mMenuItemPath )"), kXExceptionFailedCheck);
  SetMenuItemPath(static_cast<CFArrayRef>(menu));
  inDictionary->Get(CFSTR("StopOnFailure"), mStopOnFailure, true);
}

CFStringRef ASelectMenuItem::GetTitle() const {
  const CFIndex count = mMenuItemPath.IsValid() ? CFArrayGetCount(mMenuItemPath.Get()) : 0;
  if (count == 0) {
    XAssertReport_("mMenuItemPath != __null", 0);
    return GetTypeTitle();
  }
  CFStringRef last = TitleAt(mMenuItemPath.Get(), count - 1);
  CFStringRef first = TitleAt(mMenuItemPath.Get(), 0);
  if (mTargeting == kFront) {
    CFCS format(CopyLocalizedString(CFSTR("hkSelectMenuItemFrontAppTitleFormat")));
    return CreateStringWithFormat(format.Get(), last, first);
  }
  if (mpTargetApp) {
    CFCS format(CopyLocalizedString(CFSTR("hkSelectMenuItemSpecificAppTitleFormat")));
    CFCS name(mpTargetApp->CopyName());
    return CreateStringWithFormat(format.Get(), last, first, name.Get());
  }
  return GetTypeTitle();
}

float ASelectMenuItem::DoAction() {
  CFStringRef failure = CFSTR("SelectMenuApplicationNotFound");
  OSStatus err = -1;
  bool activated = false;
  ProcessSerialNumber frontPSN = {0, kNoProcess};
  if (!AXAPIEnabled()) {
    failure = CFSTR("SelectMenuItemRequiresAccess");
  } else {
    err = GetFrontProcess(&frontPSN);
    if (err != noErr) ReportFailedCall("GetFrontProcess( &frontPSN )", err);
    ProcessSerialNumber targetPSN = frontPSN;
    if (mTargeting == kSpecific) {
      err = mpTargetApp && mpTargetApp->GetPSN(&targetPSN) ? noErr : OSStatus(procNotFound);
    }
    if (err == noErr && !XProcessSerialNumberList::IsSameProcess(targetPSN, frontPSN) &&
        !XProcessSerialNumberList::IsBackgroundOnly(targetPSN) &&
        SetFrontProcessWithOptions(&targetPSN, kSetFrontProcessFrontWindowOnly) == noErr)
      activated = true;
    if (err == noErr) {
      err = kMenuSearchFailed;
      const XAXApplicationElement target(targetPSN);
      std::unique_ptr<XAXMenuBar> menubar(XAXMenuBar::CreateForApplication(target));
      XAssert( menubar );
      failure = CFSTR("SelectMenuBarNotFound");
      if (menubar) {
        failure = CFSTR("SelectMenuItemNotFound");
        CFContainer<AXUIElementRef> found(menubar->FindMenuItem(mMenuItemPath.Get()));
        if (found.IsValid()) {
          const XAXUIElement item(found.Get());
          CFContainer<CFBooleanRef> enabled(item.CopyBooleanAttribute(CFSTR("AXEnabled")));
          if (mStopOnFailure && enabled.IsValid() && !CFBooleanGetValue(enabled.Get())) {
            failure = CFSTR("SelectMenuItemDisabled");
          } else {
            err = item.PerformAction(CFSTR("AXPick"));
            failure = err == noErr ? NULL : CFSTR("SelectMenuItemFailed");
          }
        }
      }
    }
    if (activated) {
      const OSErr back = SetFrontProcessWithOptions(&frontPSN, 0);
      if (back != noErr) ReportFailedCall("SetFrontProcessWithOptions( &frontPSN, 0 )", back);
    }
  }
  mFailed = false;
  if (failure) {
    CFCS path(CFStringCreateByCombiningStrings(kCFAllocatorDefault, mMenuItemPath.Get(), CFSTR("->")));
    CFCS message(CreateStringWithFormat(NSStringZXExtension::localizedForPrintf(failure), path.Get(), int(err)));
    XLog("display", CFSTR("%@"), message.Get());
    mFailed = ReportButtonOrMenuFailure(message.Get(), mStopOnFailure);
  }
  return activated ? 10.0f : 2.0f;
}

bool ASelectMenuItem::GetMenuItemCommandKey(UInt32& outModifiers, UniChar& outCharacter) const {
  outModifiers = 0;
  outCharacter = 0;
  ProcessSerialNumber psn;
  if (mTargeting != kSpecific || !mpTargetApp || !mpTargetApp->GetPSN(&psn)) return false;
  const XAXApplicationElement application(psn);
  std::unique_ptr<XAXMenuBar> menubar(XAXMenuBar::CreateForApplication(application));
  if (!menubar) return false;
  CFContainer<AXUIElementRef> item(menubar->FindMenuItem(mMenuItemPath.Get()));
  return item.IsValid() && XAXMenuItemElement(item.Get()).GetCommandKey(outModifiers, outCharacter);
}
