#include "Defines/ZXPrefID.h"

DynamicPrefID::DynamicPrefID(CFStringRef inApp, CFStringRef inKey)
    : PrefID{inApp, inKey ? CFStringCreateCopy(kCFAllocatorDefault, inKey) : NULL} {}

DynamicPrefID::DynamicPrefID(CFStringRef inApp, CFStringRef inCreatedKey, AdoptKey) : PrefID{inApp, inCreatedKey} {}

DynamicPrefID::~DynamicPrefID() {
  if (key) CFRelease(key);
}

WindowPositionPrefID::WindowPositionPrefID(CFStringRef inName)
    : DynamicPrefID(kEnginePreferencesDomain,
                    CFStringCreateWithFormat(kCFAllocatorDefault, NULL, CFSTR("WindowPosition-%@"), inName), AdoptKey()) {}
