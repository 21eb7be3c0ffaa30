// Feeds arbitrary bytes to the XML property-list reader. Whatever it accepts must write back
// and read again to an equal tree (dates lose their fraction of a second: they are written in
// whole seconds), and writing that tree must give the same bytes (which also catches an
// integer turning into a real, which CFEqual would let pass).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CoreFoundation/CoreFoundation.h"

namespace {

CFPropertyListRef Read(CFDataRef data, CFOptionFlags options) {
  CFStringRef error = nullptr;
  CFPropertyListRef plist = CFPropertyListCreateFromXMLData(kCFAllocatorDefault, data, options, &error);
  // Exactly one of the two comes back.
  if (!plist == !error) std::abort();
  if (error) CFRelease(error);
  return plist;
}

// The tree read again after writing `read`: equal, but for dates cut to their second.
bool EqualAsWritten(CFTypeRef read, CFTypeRef again) {
  const CFTypeID type = CFGetTypeID(read);
  if (type != CFGetTypeID(again)) return false;
  if (type == CFDateGetTypeID())
    return std::floor(CFDateGetAbsoluteTime(static_cast<CFDateRef>(read))) ==
           CFDateGetAbsoluteTime(static_cast<CFDateRef>(again));
  if (type == CFArrayGetTypeID()) {
    const auto a = static_cast<CFArrayRef>(read), b = static_cast<CFArrayRef>(again);
    if (CFArrayGetCount(a) != CFArrayGetCount(b)) return false;
    for (CFIndex i = 0; i < CFArrayGetCount(a); ++i)
      if (!EqualAsWritten(CFArrayGetValueAtIndex(a, i), CFArrayGetValueAtIndex(b, i))) return false;
    return true;
  }
  if (type == CFDictionaryGetTypeID()) {
    const auto a = static_cast<CFDictionaryRef>(read), b = static_cast<CFDictionaryRef>(again);
    const CFIndex count = CFDictionaryGetCount(a);
    if (count != CFDictionaryGetCount(b)) return false;
    std::vector<const void*> keys(static_cast<size_t>(count)), values(static_cast<size_t>(count));
    CFDictionaryGetKeysAndValues(a, keys.data(), values.data());
    for (CFIndex i = 0; i < count; ++i) {
      const void* other = CFDictionaryGetValue(b, keys[size_t(i)]);
      if (!other || !EqualAsWritten(values[size_t(i)], other)) return false;
    }
    return true;
  }
  return CFEqual(read, again);
}

bool SameBytes(CFDataRef a, CFDataRef b) {
  return CFDataGetLength(a) == CFDataGetLength(b) &&
         std::memcmp(CFDataGetBytePtr(a), CFDataGetBytePtr(b), size_t(CFDataGetLength(a))) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  CFDataRef input = CFDataCreate(kCFAllocatorDefault, bytes, CFIndex(size));
  CFPropertyListRef plist = Read(input, kCFPropertyListImmutable);
  CFPropertyListRef mutablePlist = Read(input, kCFPropertyListMutableContainersAndLeaves);
  CFRelease(input);
  if (!plist != !mutablePlist) std::abort();
  if (!plist) return 0;
  if (!CFEqual(plist, mutablePlist)) std::abort();
  CFRelease(mutablePlist);

  CFDataRef written = CFPropertyListCreateXMLData(kCFAllocatorDefault, plist);
  if (!written) std::abort();
  CFPropertyListRef again = Read(written, kCFPropertyListImmutable);
  if (!again || !EqualAsWritten(plist, again)) std::abort();
  CFDataRef rewritten = CFPropertyListCreateXMLData(kCFAllocatorDefault, again);
  if (!rewritten || !SameBytes(written, rewritten)) std::abort();

  CFRelease(rewritten);
  CFRelease(again);
  CFRelease(written);
  CFRelease(plist);
  return 0;
}
