#include "Actions/AExecuteMacro.h"

#include "Actions/HExecuteActionListManager.h"
#include "CoreFoundation/CFUUID.h"
#include "XCAF/XException.h"

namespace {

AExecuteMacro::MacroRunner& TheMacroRunner() {
  static AExecuteMacro::MacroRunner sRunner;
  return sRunner;
}

}  // namespace

AExecuteMacro::AExecuteMacro()
    : mRemainingRuns(0), mMacroUID(CFStringCreateWithCString(NULL, "", kCFStringEncodingUTF8)), mCount(1) {}

AExecuteMacro::AExecuteMacro(const AExecuteMacro& inOther)
    : HBaseAction(inOther), mRemainingRuns(0), mMacroUID(inOther.mMacroUID), mCount(inOther.mCount) {}

void AExecuteMacro::SetMacroUID(CFStringRef inUID) {
  mMacroUID.Adopt(CFStringCreateCopy(kCFAllocatorDefault, inUID ? inUID : CFSTR("")));
}

void AExecuteMacro::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  outDictionary->SetValue(CFSTR("MacroUID"), mMacroUID.Get());
  outDictionary->SetValue(CFSTR("Count"), static_cast<SInt64>(mCount));
}

void AExecuteMacro::LoadFromDictionary(CFDictionaryRef dictionary) {
  CFStringRef macroUID = NULL;
  XThrowIfNot(dictionary->Get( CFSTR("MacroUID"), macroUID ));
  XThrowIfNot(dictionary->Get( CFSTR("Count"), mCount ));
  SetMacroUID(macroUID);
}

float AExecuteMacro::DoAction() {
  mTrackingID.Adopt(CFUUIDCreate(kCFAllocatorDefault));
  mRemainingRuns = mCount;
  return 60.0f;
}

bool AExecuteMacro::IsActionCompleted() {
  if (!mTrackingID.IsValid()) return true;
  if (HExecuteActionListManager::IsMacroRunning(mTrackingID.Get())) return false;
  if (mRemainingRuns == 0) return true;
  --mRemainingRuns;
  const MacroRunner& runner = TheMacroRunner();
  return !(runner && runner(mMacroUID.Get(), mTrackingID.Get()));
}

void AExecuteMacro::SetMacroRunner(MacroRunner inRunner) { TheMacroRunner() = std::move(inRunner); }
