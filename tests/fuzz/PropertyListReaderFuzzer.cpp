// Feeds arbitrary bytes to the XML property-list reader. Whatever it accepts must write back
// and read again to an equal tree, and writing that tree must give the same bytes (which also
// catches an integer turning into a real, which CFEqual would let pass).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "CoreFoundation.h"

namespace {

CFPropertyListRef Read(CFDataRef data, CFOptionFlags options) {
  CFStringRef error = nullptr;
  CFPropertyListRef plist = CFPropertyListCreateFromXMLData(kCFAllocatorDefault, data, options, &error);
  // Exactly one of the two comes back.
  if (!plist == !error) std::abort();
  if (error) CFRelease(error);
  return plist;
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
  if (!again || !CFEqual(plist, again)) std::abort();
  CFDataRef rewritten = CFPropertyListCreateXMLData(kCFAllocatorDefault, again);
  if (!rewritten || !SameBytes(written, rewritten)) std::abort();

  CFRelease(rewritten);
  CFRelease(again);
  CFRelease(written);
  CFRelease(plist);
  return 0;
}
