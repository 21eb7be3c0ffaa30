#include "Actions/AMacroGroupToggle.h"

#include "XCAF/XException.h"

namespace {

AMacroGroupToggle::GroupToggler& TheToggler() {
  static AMacroGroupToggle::GroupToggler sToggler;
  return sToggler;
}

}  // namespace

void AMacroGroupToggle::SaveToDictionary(CFMutableDictionaryRef) const { XThrowIfNot(false); }

void AMacroGroupToggle::LoadFromDictionary(CFDictionaryRef) { XThrowIfNot(false); }

float AMacroGroupToggle::DoAction() {
  // A copy: the call may replace the registration.
  if (const GroupToggler toggler = TheToggler()) toggler(mMacroGroupSerial);
  return 10.0f;
}

void AMacroGroupToggle::SetGroupToggler(GroupToggler inToggler) { TheToggler() = std::move(inToggler); }
