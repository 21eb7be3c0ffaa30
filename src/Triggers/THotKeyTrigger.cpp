#include "Triggers/THotKeyTrigger.h"

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "Defines/ZXIconRegistry.h"
#include "KeyRepeatThresholds.h"
#include "OSTypes.h"
#include "Triggers/TInactiveTriggerTypeManager.h"
#include "XCAF/XAssert.h"
#include "XCAF/XException.h"

namespace {

const CFStringRef kFireTypeNames[] = {CFSTR("Pressed"), CFSTR("WhileDown"), CFSTR("Released"), NULL};

int CompareNumbers(UInt32 inA, UInt32 inB) { return inA < inB ? -1 : (inA > inB ? 1 : 0); }

}  // namespace

THotKeyTrigger::THotKeyTrigger(const TTriggerFactory& inFactory)
    : TBaseTrigger(inFactory), mKeyCode(kNoKeyCode), mModifiers(0), mFireType(Pressed) {}

THotKeyTrigger::THotKeyTrigger(const THotKeyTrigger& inOther)
    : TBaseTrigger(inOther), mKeyCode(inOther.mKeyCode), mModifiers(inOther.mModifiers), mFireType(inOther.mFireType) {}

THotKeyTrigger::~THotKeyTrigger() { Unregister(); }

void THotKeyTrigger::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  outDictionary->SetValue(CFSTR("KeyCode"), static_cast<SInt64>(mKeyCode));
  outDictionary->SetValue(CFSTR("Modifiers"), static_cast<SInt64>(mModifiers));
  outDictionary->SetValue(CFSTR("TriggerRepeat"), mFireType == WhileDown);
  outDictionary->SetValue(CFSTR("FireType"), kFireTypeNames[mFireType]);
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

int THotKeyTrigger::Compare(const TBaseTrigger* inOther) const {
  const auto* pTrigger = dynamic_cast<const THotKeyTrigger*>(inOther);
  if (!pTrigger) {
    XAssert( pTrigger );
    return 0;
  }
  if (int order = CompareNumbers(mKeyCode, pTrigger->mKeyCode)) return order;
  if (int order = CompareNumbers(mModifiers, pTrigger->mModifiers)) return order;
  return CompareNumbers(static_cast<UInt32>(mFireType), static_cast<UInt32>(pTrigger->mFireType));
}

TBaseTrigger* THotKeyTrigger::Clone() const { return new THotKeyTrigger(*this); }

bool THotKeyTrigger::MatchesHotKey(UInt32 inKeyCode, UInt32 inModifiers) const {
  return inKeyCode == mKeyCode && inModifiers == mModifiers;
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
  CFCS format(CopyLocalizedString(kFormatKeys[mFireType]));
  CFCS keys(CopyHotKeyString(true));
  CFStringRef description = CreateStringWithFormat(format.Get(), keys.Get());
  XAssert( description != NULL );
  return description;
}

CFStringRef THotKeyTrigger::GetShortDescription() const { return CopyHotKeyString(false); }

// The key names of the keyboard layout are not at hand here; the combination shows as its
// modifier symbols and the key's number until they are.
CFStringRef THotKeyTrigger::CopyHotKeyString(bool) const {
  CFMutableStringRef text = CreateMutableString(0);
  if (mKeyCode == kNoKeyCode) return text;
  // Control, option, shift, command: the order menus show them in.
  static const struct {
    UInt32 bit;
    UniChar symbol;
  } kSymbols[] = {{0x1000, 0x2303}, {0x0800, 0x2325}, {0x0200, 0x21E7}, {0x0100, 0x2318}};
  for (const auto& modifier : kSymbols)
    if (mModifiers & modifier.bit) CFStringAppendCharacters(text, &modifier.symbol, 1);
  text->AppendFormat(CFSTR("#%u"), static_cast<unsigned>(mKeyCode));
  return text;
}

THotKeyFactory::THotKeyFactory() : TTriggerFactory(XIconSignature(kZXIconCreator, MakeOSType("KeyC"))) {}

TBaseTrigger* THotKeyFactory::CreateTrigger() const { return new THotKeyTrigger(*this); }

TBaseTriggerTypeManager* THotKeyFactory::CreateManager() const { return new TInactiveTriggerTypeManager(kTrigger_HotKey); }
