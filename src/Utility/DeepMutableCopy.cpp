#include "Utility/DeepMutableCopy.h"

#include <vector>

#include "CoreFoundation/CFArray.h"
#include "CoreFoundation/CFData.h"
#include "CoreFoundation/CFDictionary.h"
#include "CoreFoundation/CFString.h"

namespace {

enum class Leaves { kImmutable, kMutable };

CFTypeRef CreateCopyOfValue(CFTypeRef inValue, Leaves inLeaves);

CFMutableArrayRef CopyArray(CFArrayRef inArray, Leaves inLeaves) {
  const CFIndex count = CFArrayGetCount(inArray);
  CFMutableArrayRef copy = CFArrayCreateMutable(kCFAllocatorDefault, count, &kCFTypeArrayCallBacks);
  for (CFIndex i = 0; i < count; ++i) {
    CFTypeRef value = CreateCopyOfValue(CFArrayGetValueAtIndex(inArray, i), inLeaves);
    CFArrayAppendValue(copy, value);
    CFRelease(value);
  }
  return copy;
}

CFMutableDictionaryRef CopyDictionary(CFDictionaryRef inDictionary, Leaves inLeaves) {
  const CFIndex count = CFDictionaryGetCount(inDictionary);
  std::vector<const void*> keys(static_cast<size_t>(count)), values(static_cast<size_t>(count));
  CFDictionaryGetKeysAndValues(inDictionary, keys.data(), values.data());
  CFMutableDictionaryRef copy =
      CFDictionaryCreateMutable(kCFAllocatorDefault, count, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  for (CFIndex i = 0; i < count; ++i) {
    CFTypeRef value = CreateCopyOfValue(values[static_cast<size_t>(i)], inLeaves);
    CFDictionarySetValue(copy, keys[static_cast<size_t>(i)], value);
    CFRelease(value);
  }
  return copy;
}

CFTypeRef CreateCopyOfValue(CFTypeRef inValue, Leaves inLeaves) {
  const CFTypeID type = CFGetTypeID(inValue);
  const bool mutableLeaves = inLeaves == Leaves::kMutable;
  if (type == CFArrayGetTypeID()) return CopyArray(static_cast<CFArrayRef>(inValue), inLeaves);
  if (type == CFDictionaryGetTypeID()) return CopyDictionary(static_cast<CFDictionaryRef>(inValue), inLeaves);
  if (type == CFStringGetTypeID())
    return mutableLeaves ? CFStringCreateMutableCopy(kCFAllocatorDefault, 0, static_cast<CFStringRef>(inValue))
                         : CFStringCreateCopy(kCFAllocatorDefault, static_cast<CFStringRef>(inValue));
  if (type == CFDataGetTypeID())
    return mutableLeaves ? CFDataCreateMutableCopy(kCFAllocatorDefault, 0, static_cast<CFDataRef>(inValue))
                         : CFDataCreateCopy(kCFAllocatorDefault, static_cast<CFDataRef>(inValue));
  return CFRetain(inValue);  // numbers, Booleans, dates and the rest cannot change: shared
}

}  // namespace

CFMutableArrayRef CreateDeepCopy(CFArrayRef inArray) { return CopyArray(inArray, Leaves::kImmutable); }

CFMutableDictionaryRef CreateDeepCopy(CFDictionaryRef inDictionary) {
  return CopyDictionary(inDictionary, Leaves::kImmutable);
}

CFMutableArrayRef CreateDeepMutableCopy(CFArrayRef inArray) { return CopyArray(inArray, Leaves::kMutable); }

CFMutableDictionaryRef CreateDeepMutableCopy(CFDictionaryRef inDictionary) {
  return CopyDictionary(inDictionary, Leaves::kMutable);
}
