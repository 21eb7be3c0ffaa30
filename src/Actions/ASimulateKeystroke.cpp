#include "Actions/ASimulateKeystroke.h"

#include "Actions/AInsertText.h"
#include "Actions/ASelectMenuItem.h"
#include "Carbon/CarbonEvents.h"
#include "Carbon/EventLoopTimers.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CFMethods/XAssert.h"
#include "Utility/SystemDefinedKeys.h"
#include "Utility/UCGRemoteControl.h"
#include "XCAF/XException.h"

namespace {

// Shared by every keystroke action: two macros posting at once wait for the latest delay.
double gKeystrokeDelay = 0.01;

}  // namespace

void ASimulateKeystroke::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  outDictionary->SetValue(CFSTR("Modifiers"), static_cast<SInt64>(mModifiers));
  outDictionary->SetValue(CFSTR("KeyCode"), static_cast<SInt64>(mKeyCode));
  outDictionary->SetValue(CFSTR("ReleaseAll"), mReleaseAll);
}

void ASimulateKeystroke::LoadFromDictionary(CFDictionaryRef dictionary) {
  XThrowIfNot(dictionary->Get( CFSTR("Modifiers"), mModifiers ));
  XThrowIfNot(dictionary->Get( CFSTR("KeyCode"), mKeyCode ));
  dictionary->Get(CFSTR("ReleaseAll"), mReleaseAll, false);
}

UniChar ASimulateKeystroke::GetTypedCharacter() const {
  if ((mModifiers & ~static_cast<UInt32>(shiftKey)) != 0 || mKeyCode > 255) return 0;
  const UniChar c = SystemDefinedKeys::GetUniCharFromKeyCode(mKeyCode, 0, (mModifiers & shiftKey) != 0);
  return (c >= 32 && c <= 126) ? c : 0;
}

HBaseAction* ASimulateKeystroke::MergeWith(const HBaseAction* inNext) const {
  XAssert( inNext );
  // The menu selection this keystroke caused, as the recorder saw it: only the keystroke stays.
  if (const auto* selection = dynamic_cast<const ASelectMenuItem*>(inNext)) {
    UInt32 modifiers = 0;
    UniChar character = 0;
    if (selection->GetMenuItemCommandKey(modifiers, character) &&
        MatchesKeystroke(modifiers, SystemDefinedKeys::GetKeyCodeFromUniChar(character)))
      return Clone();
    return NULL;
  }
  const auto* next = dynamic_cast<const ASimulateKeystroke*>(inNext);
  if (!next) return NULL;
  const UniChar first = GetTypedCharacter(), second = next->GetTypedCharacter();
  if (!first || !second) return NULL;
  const UniChar both[] = {first, second};
  CFContainer<CFStringRef> text(CFStringCreateWithCharacters(kCFAllocatorDefault, both, 2));
  auto* merged = new AInsertText;
  merged->SetText(text.Get());
  merged->SetPaste(false);
  return merged;
}

CFStringRef ASimulateKeystroke::GetTitle() const {
  CFCS format(CopyLocalizedString(CFSTR("zxSimulateKeystrokeTitleFormat")));
  CFCS hotKey(SystemDefinedKeys::CopyHotKeyString(mKeyCode, mModifiers, true));
  return CreateStringWithFormat(format.Get(), hotKey.Get());
}

float ASimulateKeystroke::DoAction() {
  gKeystrokeDelay = GetSimulateKeystrokeDelay(mModifiers, mKeyCode);
  SimulateKeystroke(mModifiers, mKeyCode, mReleaseAll);
  mStartTime = GetCurrentEventTime();
  return mModifiers == 0 ? 0.25f : 1.0f;
}

bool ASimulateKeystroke::IsActionCompleted() { return GetCurrentEventTime() > mStartTime + gKeystrokeDelay; }
