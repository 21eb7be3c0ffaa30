#include "CoreFoundation/CFUUID.h"

#include <sys/random.h>

#include <cstring>
#include <string>

#include "CoreFoundation/CFString.h"
#include "CoreFoundation/internal/CFRuntime.h"
#include "CoreFoundation/internal/CFStringInternal.h"

namespace qvcf {
namespace {

class UUID final : public Object {
 public:
  explicit UUID(const CFUUIDBytes& bytes) : Object(kTypeIDUUID), mBytes(bytes) {}
  bool Equal(const Object& other) const override {
    return std::memcmp(&static_cast<const UUID&>(other).mBytes, &mBytes, sizeof mBytes) == 0;
  }
  CFHashCode Hash() const override {
    CFHashCode h;
    std::memcpy(&h, &mBytes, sizeof h);
    return h;
  }
  CFStringRef CopyDescription() const override { return CreateStringFromUTF8(Text()); }

  std::string Text() const {
    static const char kHex[] = "0123456789ABCDEF";
    const UInt8* b = &mBytes.byte0;
    std::string s;
    s.reserve(36);
    for (int i = 0; i < 16; ++i) {
      if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
      s += kHex[b[i] >> 4];
      s += kHex[b[i] & 15];
    }
    return s;
  }

  CFUUIDBytes mBytes;
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace
}  // namespace qvcf

CFTypeID CFUUIDGetTypeID() { return qvcf::kTypeIDUUID; }

CFUUIDRef CFUUIDCreate(CFAllocatorRef) {
  CFUUIDBytes bytes;
  UInt8* b = &bytes.byte0;
  size_t got = 0;
  while (got < 16) {
    ssize_t n = getrandom(b + got, 16 - got, 0);
    if (n > 0) got += static_cast<size_t>(n);
  }
  b[6] = (b[6] & 0x0F) | 0x40;  // version 4: random
  b[8] = (b[8] & 0x3F) | 0x80;  // the RFC 4122 variant
  return qvcf::ToRef<CFUUIDRef>(new qvcf::UUID(bytes));
}

CFUUIDRef CFUUIDCreateFromUUIDBytes(CFAllocatorRef, CFUUIDBytes bytes) {
  return qvcf::ToRef<CFUUIDRef>(new qvcf::UUID(bytes));
}

CFUUIDRef CFUUIDCreateFromString(CFAllocatorRef, CFStringRef uuidStr) {
  if (!uuidStr) return nullptr;
  std::string text = qvcf::UTF8(uuidStr);
  CFUUIDBytes bytes;
  UInt8* b = &bytes.byte0;
  int n = 0;
  for (size_t i = 0; i < text.size() && n < 32; ++i) {
    if (text[i] == '-') continue;
    int v = qvcf::HexValue(text[i]);
    if (v < 0) return nullptr;
    if (n % 2 == 0)
      b[n / 2] = static_cast<UInt8>(v << 4);
    else
      b[n / 2] |= static_cast<UInt8>(v);
    ++n;
  }
  if (n != 32) return nullptr;
  return qvcf::ToRef<CFUUIDRef>(new qvcf::UUID(bytes));
}

CFStringRef CFUUIDCreateString(CFAllocatorRef, CFUUIDRef uuid) {
  return qvcf::CreateStringFromUTF8(qvcf::As<qvcf::UUID>(uuid)->Text());
}

CFUUIDBytes CFUUIDGetUUIDBytes(CFUUIDRef uuid) { return qvcf::As<qvcf::UUID>(uuid)->mBytes; }
