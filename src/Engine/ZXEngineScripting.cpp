#include "Engine/ZXEngineScripting.h"

#include <algorithm>
#include <utility>

#include "Actions/HBaseAction.h"
#include "Actions/HExecuteActionListManager.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/CFData.h"
#include "CoreFoundation/CFPropertyList.h"
#include "CoreFoundation/CFUUID.h"
#include "Macros/MMacro.h"
#include "Macros/MMacroDomain.h"
#include "Macros/MMacroGroup.h"
#include "Triggers/THIDTrigger.h"
#include "Triggers/TTriggerManagerDomain.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XEventLoopTimer.h"
#include "XCAF/XException.h"

namespace {

THIDTriggerManager* HIDTriggerManager() {
  return dynamic_cast<THIDTriggerManager*>(TTriggerManagerDomain::GetManager(kTrigger_HID));
}

constexpr SInt32 kScriptError = -1;
// How often a waiting script looks whether its run has finished.
constexpr double kFinishedPollSeconds = 0.05;

std::vector<UInt8> BytesOf(CFDataRef inData) {
  if (!inData) return {};
  const UInt8* bytes = CFDataGetBytePtr(inData);
  return std::vector<UInt8>(bytes, bytes + CFDataGetLength(inData));
}

CFStringRef CreateStringFromUTF8(const std::string& inText) {
  return CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(inText.data()),
                                 static_cast<CFIndex>(inText.size()), kCFStringEncodingUTF8, false);
}

}  // namespace

// One script waiting for its run: polls until no run with its tracking identifier is left,
// then hands itself back to the handler, which answers the script.
class ZXEngineScripting::ScriptWait : public XEventLoopTimer {
 public:
  ScriptWait(ZXEngineScripting& inOwner, CFUUIDRef inTrackingID, ScriptDone inDone)
      : XEventLoopTimer(GetMainEventLoop(), kFinishedPollSeconds, kFinishedPollSeconds),
        mOwner(inOwner),
        mTrackingID(static_cast<CFUUIDRef>(CFRetain(inTrackingID))),
        mDone(std::move(inDone)) {}

  // A cancelled run is gone like a finished one, so it ends the wait the same way.
  void Fire() override {
    if (!HExecuteActionListManager::IsMacroRunning(mTrackingID.Get())) mOwner.Finished(this);
  }
  ScriptDone TakeDone() { return std::move(mDone); }

 private:
  ZXEngineScripting& mOwner;
  CFContainer<CFUUIDRef> mTrackingID;
  ScriptDone mDone;
};

ZXEngineScripting::ZXEngineScripting(std::function<void()> inQuit, std::vector<UInt8> inApplicationDetails)
    : mQuit(std::move(inQuit)), mApplicationDetails(std::move(inApplicationDetails)) {}

ZXEngineScripting::~ZXEngineScripting() = default;

void ZXEngineScripting::Quit() {
  if (mQuit) mQuit();
}

std::vector<UInt8> ZXEngineScripting::GetApplicationDetails() { return mApplicationDetails; }

bool ZXEngineScripting::IsExecuting() { return HExecuteActionListManager::IsAnyExecuting(); }

std::vector<UInt8> ZXEngineScripting::CopyHotKeyListXML() {
  // Before the domain is made and after it is gone, no macro is registered.
  const MMacroDomain* domain = GetMacroDomain();
  CFContainer<CFMutableArrayRef> list(domain ? domain->CopyMacroList(kMacroListHotKeys)
                                             : CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
  CFContainer<CFDataRef> xml(CFPropertyListCreateXMLData(kCFAllocatorDefault, list.Get()));
  XAssert( xml.IsValid() );
  return BytesOf(xml.Get());
}

void ZXEngineScripting::DoScript(const std::string& inScript, ScriptDone inDone) {
  CFContainer<CFUUIDRef> trackingID(CFUUIDCreate(kCFAllocatorDefault));
  if (inScript.empty()) {
    inDone(kScriptError, "a script must be specified");
    return;
  }

  if (inScript.starts_with("<dict>")) {
    CFContainer<CFDataRef> data(CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(inScript.data()),
                                             static_cast<CFIndex>(inScript.size())));
    CFContainer<CFPropertyListRef> plist(
        CFPropertyListCreateFromXMLData(kCFAllocatorDefault, data.Get(), kCFPropertyListImmutable, NULL));
    CFDictionaryRef actionplist = static_cast<CFDictionaryRef>(plist.Get());
    if (!(actionplist && actionplist->IsCorrectTypeID())) {
      XAssert( actionplist && actionplist->IsCorrectTypeID() );
      inDone(kScriptError, "invalid action XML");
      return;
    }
    HBaseAction* action = NULL;
    try {
      action = HBaseAction::CreateFromDictionary(actionplist);
    } catch (const XException&) {
      inDone(kScriptError, "incorrect action XML");
      return;
    }
    if (!action) {
      XAssert( action );
      inDone(0, "");
      return;
    }
    // The run keeps its own copy.
    new HExecuteActionListManager(*action, trackingID.Get());
    delete action;
  } else {
    CFCS name(CreateStringFromUTF8(inScript));
    UInt32 count = 0;
    MMacro* macro = NULL;
    if (const MMacroDomain* domain = GetMacroDomain()) domain->FindMacros(name.Get(), count, macro);
    if (count == 0) {
      inDone(kScriptError, "do script found no macros with a matching name");
      return;
    }
    if (count > 1) {
      inDone(kScriptError, "do script found " + std::to_string(count) + " macros with a matching name");
      return;
    }
    CFCS triggerBy(CopyLocalizedString(kTriggerByDoScript));
    macro->Execute(NULL, triggerBy.Get(), trackingID.Get());
  }
  StartWaiting(trackingID.Get(), std::move(inDone));
}

void ZXEngineScripting::StartWaiting(CFUUIDRef inTrackingID, ScriptDone inDone) {
  mWaits.push_back(std::make_unique<ScriptWait>(*this, inTrackingID, std::move(inDone)));
}

void ZXEngineScripting::Finished(ScriptWait* inWait) {
  auto found = std::find_if(mWaits.begin(), mWaits.end(), [inWait](const auto& w) { return w.get() == inWait; });
  if (found == mWaits.end()) return;
  ScriptDone done = (*found)->TakeDone();
  // The wait goes first, so that whatever the answer sets off finds this script answered.
  mWaits.erase(found);
  if (done) done(0, "");
}

void ZXEngineScripting::StartHIDLearning(HIDLearnAnswer inAnswer) {
  if (THIDTriggerManager* manager = HIDTriggerManager()) manager->StartLearning(std::move(inAnswer));
}

void ZXEngineScripting::StopHIDLearning() {
  if (THIDTriggerManager* manager = HIDTriggerManager()) manager->StopLearning();
}
