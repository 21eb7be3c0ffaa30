#include "Actions/ASystemVolume.h"

#include <algorithm>
#include <string>

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "Sound/OutputVolume.h"
#include "XCAF/XErrorHandler.h"

void ASystemVolume::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  outDictionary->SetValue(CFSTR("Volume"), static_cast<SInt64>(mVolume));
}

void ASystemVolume::LoadFromDictionary(CFDictionaryRef inDictionary) {
  if (!inDictionary->Get(CFSTR("Volume"), mVolume)) mVolume = kDefaultVolume;
}

CFStringRef ASystemVolume::GetTitle() const {
  CFCS format(CopyLocalizedString(CFSTR("hkSystemVolumeTitleFormat")));
  return CreateStringWithFormat(format.Get(), static_cast<unsigned>(mVolume));
}

float ASystemVolume::DoAction() {
  std::string error;
  if (!qvsound::SetOutputVolume(std::min<UInt32>(mVolume, 100) / 100.0, error)) {
    XLog("always", CFSTR("Volume not set: %s"), error.c_str());
    return 0.0f;
  }
  return 10.0f;
}
