#include "Macros/MMacro.h"

#include "Actions/HBaseAction.h"
#include "Actions/HExecuteActionListManager.h"
#include "CFMethods/CFFunctions.h"
#include "Notifications/DesktopNotifications.h"
#include "SystemServices/EditorRequests.h"
#include "Defines/ZXIconRegistry.h"
#include "Macros/MMacroGroup.h"
#include "Triggers/TBaseTrigger.h"
#include "Triggers/TTriggerManagerDomain.h"
#include "Utility/ApplicationURLs.h"
#include "XCAF/XCoreFoundation.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XNotificationCenter.h"

namespace {

const CFStringRef kUntitledMacroKey = CFSTR("zxUntitledMacro");

class TriggeredMacroExecutor final : public TBaseTrigger::MacroExecutor {
 public:
  void ExecuteMacro(MMacro& inMacro, TBaseTrigger& inTrigger) override { inMacro.Execute(&inTrigger, NULL, NULL); }
  CFStringRef CopyMacroUID(const MMacro& inMacro) override { return inMacro.GetUID(); }
  CFStringRef CopyMacroName(const MMacro& inMacro) override { return CopyName(inMacro.GetName()); }
  CFStringRef CopyMacroGroupName(const MMacro& inMacro) override {
    return inMacro.GetGroup() ? CopyName(inMacro.GetGroup()->GetName()) : NULL;
  }
  THotKeyTrigger* GetMacroHotKeyTrigger(const MMacro& inMacro) override { return inMacro.GetHotKeyTrigger(); }

 private:
  static CFStringRef CopyName(CFStringRef inName) {
    return inName ? static_cast<CFStringRef>(CFRetain(inName)) : NULL;
  }
};

}  // namespace

MMacro::MMacro() : mGroup(NULL), mEnabled(true), mRegistered(false) {}

MMacro::~MMacro() {
  // Each trigger leaves its manager before it is deleted.
  mTriggers.RemoveAllValues();
  mName.Adopt(NULL);
  mIcon.Clear();
  mActions.Clear();
  mEditUID.Adopt(NULL);
}

CFStringRef MMacro::GetName() const {
  CFStringRef name = NULL;
  if (HasName())
    name = mName.CopyRef();
  else if (GetActionCount() > 0)
    name = GetAction(0)->GetTitle();
  else
    name = CopyLocalizedString(kUntitledMacroKey);
  XAssert( name );
  return name;
}

void MMacro::SetName(CFStringRef inName) { SetOwnName(mName, inName, kUntitledMacroKey); }

XIcon MMacro::GetIcon() const {
  if (!mIcon.Defined())
    mIcon = GetActionCount() == 1 ? GetAction(0)->GetDisplayIcon() : XIcon(kZXIconCreator, MakeOSType("MLTI"));
  XAssert( mIcon.Defined() );
  return mIcon;
}

XIcon MMacro::GetListIcon() const { return IsEnabled() ? GetIcon() : XIcon::DimmedCopy(GetIcon()); }

bool MMacro::HasName() const { return mName.IsValid() && CFStringGetLength(mName.Get()) > 0; }

CFStringRef MMacro::GetNameNS() const { return static_cast<CFStringRef>(AutoreleaseCFObject(GetName())); }

CFStringRef MMacro::GetEditUID() const { return mEditUID.CopyRef(); }

CFStringRef MMacro::GetEditUIDNS() const { return static_cast<CFStringRef>(AutoreleaseCFObject(GetEditUID())); }

void MMacro::SetEditUID(CFStringRef inUID) {
  XConsoleAssert(inUID != NULL);
  mEditUID.Adopt(inUID ? CFStringCreateCopy(kCFAllocatorDefault, inUID) : NULL);
}

void MMacro::SetGroup(MMacroGroup* inGroup) {
  if (MMacroGroup* previous = mGroup) {
    mGroup = NULL;
    previous->RemoveMacro(this);
  }
  mGroup = inGroup;
}

void MMacro::AddTrigger(TBaseTrigger* inTrigger) {
  XConsoleAssert(inTrigger != NULL);
  if (!inTrigger) return;
  inTrigger->SetMacro(this);
  mTriggers.AppendValue(inTrigger);
  TTriggerManagerDomain::AddTrigger(inTrigger);
}

THotKeyTrigger* MMacro::GetHotKeyTrigger() const {
  for (CFIndex i = 0; i < mTriggers.GetCount(); ++i)
    if (THotKeyTrigger* hotKey = mTriggers.Get(i)->GetHotKeyTrigger()) return hotKey;
  return NULL;
}

void MMacro::RegisterTriggers() {
  if (!IsEnabled()) return;
  mRegistered = true;
  for (CFIndex i = 0; i < mTriggers.GetCount(); ++i) mTriggers.Get(i)->Register();
}

void MMacro::UnregisterTriggers() {
  mRegistered = false;
  for (CFIndex i = 0; i < mTriggers.GetCount(); ++i) mTriggers.Get(i)->Unregister();
}

void MMacro::AddAction(HBaseAction* inAction) {
  mActions.Append(inAction);
  mIcon.Clear();
}

void MMacro::SetActionList(const HActionList& inActions) {
  mActions.CopyFrom(inActions);
  mIcon.Clear();
}

void MMacro::EditMacro() {
  CFCS identifier(mEditUID.IsValid() ? GetEditUID() : GetUID());
  OpenEditorApplication();
  qvservices::AskEditorToEditMacro(identifier.Get(), [identifier](const std::string& inFailure) {
    try {
      if (!inFailure.empty())
        XLog("always", CFSTR("EditMacro %@: the editor did not answer: %s"), identifier.Get(), inFailure.c_str());
    } catch (...) {
      XLogUncaughtCurrentException(CFSTR("MMacro::EditMacro"));
    }
  });
}

void MMacro::Execute(TBaseTrigger* inTrigger, CFStringRef inTriggerBy, CFTypeRef inTrackingID) {
  CFCS triggerText(inTrigger ? inTrigger->GetDescription()
                             : (inTriggerBy ? CFStringCreateCopy(kCFAllocatorDefault, inTriggerBy) : NULL));
  CFCS format(CopyLocalizedString(CFSTR("MacroDoActionListFormat")));
  CFCS name(GetName());
  CFCS text(CreateStringWithFormat(format.Get(), name.Get(), triggerText.Get()));
  XLog("display", CFSTR("%@"), text.Get());
  GrowlApplicationBridge::NotifyWithTitle(CFSTR("Quorvane Engine"), text.Get(), CFSTR("Macro Execution"), 0, false);
  XNotificationCenter::PostNotification(CFSTR("ZX_MacroWillExecute"), NULL, true);
  new HExecuteActionListManager(mActions, inTrigger, inTrackingID);
}

void MMacro::ExecuteTriggeredBy(CFStringRef inTriggerBy, CFTypeRef inTrackingID) {
  XAssert( inTriggerBy );
  Execute(NULL, inTriggerBy, inTrackingID);
}

void MMacro::RegisterAsTriggerExecutor() {
  static TriggeredMacroExecutor sExecutor;
  TBaseTrigger::SetMacroExecutor(&sExecutor);
}
