#include "Actions/HStoredAction.h"

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "XCAF/XException.h"

namespace {

// The code of an operation this version does not implement (the Mac's unimpErr).
constexpr SInt32 kNotImplementedErr = -4;

}  // namespace

HStoredAction::HStoredAction(SInt32 inType) : mType(inType) {}

HStoredAction::HStoredAction(const HStoredAction& inOther)
    : HBaseAction(inOther), mType(inOther.mType), mStored(inOther.mStored) {}

void HStoredAction::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  mStored.AddMissingKeysTo(outDictionary);
}

void HStoredAction::LoadFromDictionary(CFDictionaryRef inDictionary) { mStored.Keep(inDictionary); }

HBaseAction* HStoredAction::Clone() const { return new HStoredAction(*this); }

HBaseAction* HStoredAction::CreateNew() const { return new HStoredAction(mType); }

float HStoredAction::DoAction() {
  CFCS message(CreateStringWithFormat(CFSTR("The action \"%@\" cannot be performed by this version of the engine"),
                                      GetActionTypeName(mType)));
  XThrow(message.Get(), kNotImplementedErr);
}
