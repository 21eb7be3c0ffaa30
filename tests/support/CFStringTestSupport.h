// Small helpers shared by the string tests.
#pragma once

#include <string>
#include <utility>

#include "CoreFoundation/CFString.h"
#include "CoreFoundation/internal/CFStringInternal.h"

namespace qvtest {

// Releases the reference it was given; converts to it for calls.
template <class T>
class Owned {
 public:
  explicit Owned(T ref = nullptr) : mRef(ref) {}
  ~Owned() {
    if (mRef) CFRelease(mRef);
  }
  Owned(Owned&& other) noexcept : mRef(std::exchange(other.mRef, nullptr)) {}
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  T get() const { return mRef; }
  operator T() const { return mRef; }

 private:
  T mRef;
};

using OwnedString = Owned<CFStringRef>;
using OwnedMutableString = Owned<CFMutableStringRef>;

// A new string from UTF-8 text.
inline OwnedString Make(const std::string& utf8) {
  return OwnedString(CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(utf8.data()),
                                             static_cast<CFIndex>(utf8.size()), kCFStringEncodingUTF8, false));
}

inline OwnedMutableString MakeMutable(const std::string& utf8) {
  OwnedString s = Make(utf8);
  return OwnedMutableString(CFStringCreateMutableCopy(nullptr, 0, s));
}

inline std::string Text(CFStringRef s) { return qvcf::UTF8(s); }

}  // namespace qvtest
