#include "Triggers/TTypedStringTrigger.h"

#include "CFMethods/CFFunctions.h"
#include "Carbon/OSTypes.h"
#include "Defines/ZXIconRegistry.h"
#include "Triggers/TTypedStringTriggerManager.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XException.h"

namespace {

// The string with space, tab, return and enter (ETX) written out as their names.
CFStringRef CopyDisplayText(CFStringRef inString, bool inLong) {
  static const UniChar kSpecial[] = {0x20, 0x09, 0x0D, 0x03};
  static const CFStringRef kLongKeys[] = {CFSTR("tTypeStringSpaceLong"), CFSTR("tTypeStringTabLong"),
                                          CFSTR("tTypeStringReturnLong"), CFSTR("tTypeStringEnterLong")};
  static const CFStringRef kShortKeys[] = {CFSTR("tTypeStringSpaceShort"), CFSTR("tTypeStringTabShort"),
                                           CFSTR("tTypeStringReturnShort"), CFSTR("tTypeStringEnterShort")};
  CFMutableStringRef text = CFStringCreateMutableCopy(NULL, 0, inString);
  for (int i = 0; i < 4; ++i) {
    CFCS character(CFStringCreateWithCharacters(NULL, &kSpecial[i], 1));
    CFCS name(CopyLocalizedString(inLong ? kLongKeys[i] : kShortKeys[i]));
    CFStringFindAndReplace(text, character.Get(), name.Get(), CFRangeMake(0, CFStringGetLength(text)), 0);
  }
  return text;
}

}  // namespace

TTypedStringTrigger::TTypedStringTrigger(const TTriggerFactory& inFactory)
    : TBaseTrigger(inFactory), mTypedString(CreateEmptyString()), mSimulateDeletes(true) {}

TTypedStringTrigger::TTypedStringTrigger(const TTypedStringTrigger& inOther)
    : TBaseTrigger(inOther), mTypedString(inOther.mTypedString), mSimulateDeletes(inOther.mSimulateDeletes) {}

TTypedStringTrigger::~TTypedStringTrigger() { Unregister(); }

void TTypedStringTrigger::SetTypedString(CFStringRef inString) {
  mTypedString.Adopt(inString ? CFStringCreateCopy(NULL, inString) : CreateEmptyString());
}

void TTypedStringTrigger::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  outDictionary->SetValue(CFSTR("TypedString"), mTypedString.Get());
  outDictionary->SetValue(CFSTR("SimulateDeletes"), mSimulateDeletes);
}

void TTypedStringTrigger::LoadFromDictionary(CFDictionaryRef dictionary) {
  CFStringRef typedString = NULL;
  XThrowIfNot(dictionary->Get( CFSTR("TypedString"), typedString ));
  SetTypedString(typedString);
  dictionary->Get(CFSTR("SimulateDeletes"), mSimulateDeletes, false);
}

int TTypedStringTrigger::Compare(const TBaseTrigger* inOther) const {
  const auto* pTrigger = dynamic_cast<const TTypedStringTrigger*>(inOther);
  if (!pTrigger) {
    XAssert( pTrigger );
    return 0;
  }
  const CFComparisonResult order = CFStringCompare(mTypedString.Get(), pTrigger->mTypedString.Get(),
                                                   kCFCompareCaseInsensitive | kCFCompareLocalized | kCFCompareForcedOrdering);
  if (order != kCFCompareEqualTo) return order < 0 ? -1 : 1;
  return mSimulateDeletes == pTrigger->mSimulateDeletes ? 0 : (mSimulateDeletes ? 1 : -1);
}

UInt32 TTypedStringTrigger::GetNumberOfDeletes() const {
  if (!mSimulateDeletes) return 0;
  const CFIndex length = CFStringGetLength(mTypedString.Get());
  return static_cast<UInt32>(length > kMaxTypedStringLength ? kMaxTypedStringLength : length);
}

CFStringRef TTypedStringTrigger::GetTitle() const { return CopyLocalizedString(CFSTR("tTypedStringTriggerTitle")); }

CFStringRef TTypedStringTrigger::GetDescription() const {
  CFCS format(CopyLocalizedString(mSimulateDeletes ? CFSTR("tTypeStringTriggerDescWithDeleteFormat")
                                                   : CFSTR("tTypeStringTriggerDescWithoutDeleteFormat")));
  CFCS text(CopyDisplayText(mTypedString.Get(), true));
  CFStringRef description = CreateStringWithFormat(format.Get(), text.Get());
  XAssert( description != NULL );
  return description;
}

CFStringRef TTypedStringTrigger::GetShortDescription() const { return CopyDisplayText(mTypedString.Get(), false); }

TTypedStringTriggerFactory::TTypedStringTriggerFactory()
    : TTriggerFactory(XIconSignature(kZXIconCreator, MakeOSType("TypS"))) {}

TBaseTriggerTypeManager* TTypedStringTriggerFactory::CreateManager() const { return new TTypedStringTriggerManager(); }
