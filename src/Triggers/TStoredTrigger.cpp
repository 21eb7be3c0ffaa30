#include "Triggers/TStoredTrigger.h"

#include "CFMethods/CFFunctions.h"

TStoredTrigger::TStoredTrigger(const TTriggerFactory& inFactory, TriggerType inType)
    : TBaseTrigger(inFactory), mType(inType) {}

TStoredTrigger::TStoredTrigger(const TStoredTrigger& inOther)
    : TBaseTrigger(inOther), mType(inOther.mType), mStored(inOther.mStored) {}

TStoredTrigger::~TStoredTrigger() { Unregister(); }

void TStoredTrigger::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  mStored.AddMissingKeysTo(outDictionary);
}

void TStoredTrigger::LoadFromDictionary(CFDictionaryRef inDictionary) { mStored.Keep(inDictionary); }

int TStoredTrigger::Compare(const TBaseTrigger* inOther) const {
  const auto* other = dynamic_cast<const TStoredTrigger*>(inOther);
  if (!other) return 1;
  return mStored.Compare(other->mStored);
}

TBaseTrigger* TStoredTrigger::Clone() const { return new TStoredTrigger(*this); }

CFStringRef TStoredTrigger::GetTitle() const {
  CFCS key(CreateStringWithFormat(CFSTR("t%@TriggerTitle"), GetTriggerTypeName(mType)));
  return CopyLocalizedString(key.Get());
}

CFStringRef TStoredTrigger::GetDescription() const { return GetTitle(); }
