#include "Triggers/THotKeyTrigger.h"

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "Defines/ZXIconRegistry.h"
#include "Carbon/KeyRepeatThresholds.h"
#include "Carbon/OSTypes.h"
#include "Triggers/THotKeyTriggerManager.h"
#include "Utility/UCGRemoteControl.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XException.h"

namespace {

const CFStringRef kFireTypeNames[] = {CFSTR("Pressed"), CFSTR("WhileDown"), CFSTR("Released"), NULL};

// Any value that is no fire type counts as Pressed.
THotKeyTrigger::FireType KnownFireType(THotKeyTrigger::FireType inFireType) {
  if (inFireType == THotKeyTrigger::Pressed || inFireType == THotKeyTrigger::WhileDown ||
      inFireType == THotKeyTrigger::Released)
    return inFireType;
  XAssert( false );
  return THotKeyTrigger::Pressed;
}

}  // namespace

THotKeyTrigger::THotKeyTrigger(const TTriggerFactory& inFactory)
    : TBaseTrigger(inFactory), mKeyCode(kNoKeyCode), mModifiers(0), mFireType(Pressed), mReenableID(0) {}

THotKeyTrigger::THotKeyTrigger(const THotKeyTrigger& inOther)
    : TBaseTrigger(inOther),
      mKeyCode(inOther.mKeyCode),
      mModifiers(inOther.mModifiers),
      mFireType(inOther.mFireType),
      mReenableID(0) {}

THotKeyTrigger::~THotKeyTrigger() { Unregister(); }

void THotKeyTrigger::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  outDictionary->SetValue(CFSTR("KeyCode"), static_cast<SInt64>(mKeyCode));
  outDictionary->SetValue(CFSTR("Modifiers"), static_cast<SInt64>(mModifiers));
  outDictionary->SetValue(CFSTR("TriggerRepeat"), mFireType == WhileDown);
  outDictionary->SetValue(CFSTR("FireType"), kFireTypeNames[KnownFireType(mFireType)]);
}

void THotKeyTrigger::LoadFromDictionary(CFDictionaryRef dictionary) {
  XThrowIfNot(dictionary->Get( CFSTR("KeyCode"), mKeyCode ));
  XThrowIfNot(dictionary->Get( CFSTR("Modifiers"), mModifiers ));
  mModifiers &= kHotKeyModifierMask;
  bool repeat = false;
  dictionary->Get(CFSTR("TriggerRepeat"), repeat, false);
  mFireType = static_cast<FireType>(dictionary->Get(CFSTR("FireType"), kFireTypeNames, repeat ? WhileDown : Pressed));
}

double THotKeyTrigger::GetRepeatThreshold() const { return LMGetKeyThresh() / 60.0; }

double THotKeyTrigger::GetRepeatInterval() const { return LMGetKeyRepThresh() / 60.0; }

void THotKeyTrigger::StartRepeating() {
  TBaseTrigger::StartRepeating();
  UCGRemoteControl::AddHeldKey(static_cast<UInt16>(mKeyCode));
}

void THotKeyTrigger::StopRepeating() {
  TBaseTrigger::StopRepeating();
  UCGRemoteControl::ForgetHeldKey(static_cast<UInt16>(mKeyCode));
}

int THotKeyTrigger::Compare(const TBaseTrigger* inOther) const {
  const auto* pTrigger = dynamic_cast<const THotKeyTrigger*>(inOther);
  if (!pTrigger) {
    XAssert( pTrigger );
    return 0;
  }
  // By the keys' names first, as the user reads them.
  CFCS name(SystemDefinedKeys::CopyHotKeyString(mKeyCode, 0, false));
  CFCS otherName(SystemDefinedKeys::CopyHotKeyString(pTrigger->mKeyCode, 0, false));
  const CFComparisonResult byName = CFStringCompare(
      name.Get(), otherName.Get(),
      kCFCompareCaseInsensitive | kCFCompareLocalized | kCFCompareNumerically | kCFCompareForcedOrdering);
  if (byName != kCFCompareEqualTo) return byName < 0 ? -1 : 1;
  if (int order = CompareValues(mKeyCode, pTrigger->mKeyCode)) return order;
  if (int order = CompareValues(mModifiers, pTrigger->mModifiers)) return order;
  return CompareValues(static_cast<UInt32>(mFireType), static_cast<UInt32>(pTrigger->mFireType));
}

TBaseTrigger* THotKeyTrigger::Clone() const { return new THotKeyTrigger(*this); }

bool THotKeyTrigger::MatchesHotKey(UInt32 inKeyCode, UInt32 inModifiers) const {
  return inKeyCode == mKeyCode && inModifiers == mModifiers;
}

void THotKeyTrigger::Register() {
  mReenableID = 0;
  TBaseTrigger::Register();
}

void THotKeyTrigger::Unregister() {
  mReenableID = 0;
  TBaseTrigger::Unregister();
}

void THotKeyTrigger::SetKeyCodeAndModifiers(const UInt32& inKeyCode, const UInt32& inModifiers) {
  mKeyCode = inKeyCode;
  mModifiers = inModifiers & kHotKeyModifierMask;
}

CFStringRef THotKeyTrigger::GetTitle() const { return CopyLocalizedString(CFSTR("tHotKeyTriggerTitle")); }

CFStringRef THotKeyTrigger::GetDescription() const {
  static const CFStringRef kFormatKeys[] = {CFSTR("tHotKeyTriggerDescPressedFormat"),
                                            CFSTR("tHotKeyTriggerDescWhileDownFormat"),
                                            CFSTR("tHotKeyTriggerDescReleasedFormat")};
  CFCS format(CopyLocalizedString(kFormatKeys[KnownFireType(mFireType)]));
  CFCS keys(CopyHotKeyString(true));
  CFStringRef description = CreateStringWithFormat(format.Get(), keys.Get());
  XAssert( description != NULL );
  return description;
}

CFStringRef THotKeyTrigger::GetShortDescription() const { return CopyHotKeyString(false); }

CFStringRef THotKeyTrigger::CopyHotKeyString(bool inLong) const {
  return SystemDefinedKeys::CopyHotKeyString(mKeyCode, mModifiers, inLong);
}

THotKeyFactory::THotKeyFactory() : TTriggerFactory(XIconSignature(kZXIconCreator, MakeOSType("KeyC"))) {}

TBaseTrigger* THotKeyFactory::CreateTrigger() const { return new THotKeyTrigger(*this); }

TBaseTriggerTypeManager* THotKeyFactory::CreateManager() const { return new THotKeyTriggerManager(); }
