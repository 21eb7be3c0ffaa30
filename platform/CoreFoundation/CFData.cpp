#include "CoreFoundation/CFData.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "CoreFoundation/internal/CFRuntime.h"
#include "CoreFoundation/internal/CFStringInternal.h"

namespace qvcf {
namespace {

class Data final : public Object {
 public:
  Data() : Object(kTypeIDData) {}
  bool Equal(const Object& other) const override { return static_cast<const Data&>(other).mBytes == mBytes; }
  CFHashCode Hash() const override {
    // FNV-1a over the length and the first 80 bytes: cheap, and enough to spread keys.
    CFHashCode h = 1469598103934665603ULL ^ mBytes.size();
    size_t n = std::min<size_t>(mBytes.size(), 80);
    for (size_t i = 0; i < n; ++i) h = (h ^ mBytes[i]) * 1099511628211ULL;
    return h;
  }
  CFStringRef CopyDescription() const override {
    static const char kHex[] = "0123456789abcdef";
    std::string text = "<";
    for (size_t i = 0; i < mBytes.size(); ++i) {
      if (i && i % 4 == 0) text += ' ';
      text += kHex[mBytes[i] >> 4];
      text += kHex[mBytes[i] & 15];
    }
    text += ">";
    return CreateStringFromUTF8(text);
  }
  std::vector<UInt8> mBytes;
};

Data* B(CFDataRef d) { return As<Data>(d); }

CFRange Clamp(CFDataRef d, CFRange r) {
  CFIndex n = static_cast<CFIndex>(B(d)->mBytes.size());
  r.location = std::clamp<CFIndex>(r.location, 0, n);
  r.length = std::clamp<CFIndex>(r.length, 0, n - r.location);
  return r;
}

}  // namespace
}  // namespace qvcf

using qvcf::B;

CFTypeID CFDataGetTypeID() { return qvcf::kTypeIDData; }

CFDataRef CFDataCreate(CFAllocatorRef, const UInt8* bytes, CFIndex length) {
  auto* d = new qvcf::Data;
  if (bytes && length > 0) d->mBytes.assign(bytes, bytes + length);
  return qvcf::ToRef<CFDataRef>(d);
}

CFDataRef CFDataCreateCopy(CFAllocatorRef, CFDataRef theData) {
  auto* d = new qvcf::Data;
  d->mBytes = B(theData)->mBytes;
  return qvcf::ToRef<CFDataRef>(d);
}

CFMutableDataRef CFDataCreateMutable(CFAllocatorRef, CFIndex capacity) {
  auto* d = new qvcf::Data;
  if (capacity > 0) d->mBytes.reserve(capacity);
  return qvcf::ToRef<CFMutableDataRef>(d);
}

CFMutableDataRef CFDataCreateMutableCopy(CFAllocatorRef, CFIndex, CFDataRef theData) {
  auto* d = new qvcf::Data;
  d->mBytes = B(theData)->mBytes;
  return qvcf::ToRef<CFMutableDataRef>(d);
}

CFIndex CFDataGetLength(CFDataRef theData) { return static_cast<CFIndex>(B(theData)->mBytes.size()); }

const UInt8* CFDataGetBytePtr(CFDataRef theData) {
  static const UInt8 kEmpty = 0;
  auto& v = B(theData)->mBytes;
  return v.empty() ? &kEmpty : v.data();
}

UInt8* CFDataGetMutableBytePtr(CFMutableDataRef theData) {
  static UInt8 kEmpty = 0;
  auto& v = B(theData)->mBytes;
  return v.empty() ? &kEmpty : v.data();
}

void CFDataGetBytes(CFDataRef theData, CFRange range, UInt8* buffer) {
  range = qvcf::Clamp(theData, range);
  if (range.length) std::memcpy(buffer, B(theData)->mBytes.data() + range.location, range.length);
}

void CFDataSetLength(CFMutableDataRef theData, CFIndex length) { B(theData)->mBytes.resize(length < 0 ? 0 : length, 0); }

void CFDataIncreaseLength(CFMutableDataRef theData, CFIndex extraLength) {
  if (extraLength > 0) B(theData)->mBytes.resize(B(theData)->mBytes.size() + extraLength, 0);
}

void CFDataAppendBytes(CFMutableDataRef theData, const UInt8* bytes, CFIndex length) {
  if (bytes && length > 0) B(theData)->mBytes.insert(B(theData)->mBytes.end(), bytes, bytes + length);
}

void CFDataReplaceBytes(CFMutableDataRef theData, CFRange range, const UInt8* newBytes, CFIndex newLength) {
  range = qvcf::Clamp(theData, range);
  auto& v = B(theData)->mBytes;
  std::vector<UInt8> replacement;
  if (newBytes && newLength > 0) replacement.assign(newBytes, newBytes + newLength);
  v.erase(v.begin() + range.location, v.begin() + range.location + range.length);
  v.insert(v.begin() + range.location, replacement.begin(), replacement.end());
}

void CFDataDeleteBytes(CFMutableDataRef theData, CFRange range) { CFDataReplaceBytes(theData, range, nullptr, 0); }
