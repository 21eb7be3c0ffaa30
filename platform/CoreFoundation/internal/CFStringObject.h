// The string object behind CFStringRef, shared by the string sources of the layer only.
#pragma once

#include <clocale>
#include <cstdarg>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "CoreFoundation/CFString.h"
#include "CoreFoundation/internal/CFRuntime.h"

namespace qvcf {

class String final : public Object {
 public:
  // Units held in a std::u16string: every mutable string, and immutable ones made from one.
  String(std::u16string&& units, bool isMutable)
      : Object(kTypeIDString), mUnits(std::move(units)), mMutable(isMutable), mInline(false) {}

  // An immutable string whose units follow the object in the same allocation, so that making
  // a string from text costs one allocation. Fill InlineUnits() with at most capacity units,
  // then SetInlineLength.
  static String* NewInline(size_t capacity) {
    void* memory = ::operator new(sizeof(String) + capacity * sizeof(char16_t));
    return new (memory) String(InlineTag{});
  }
  char16_t* InlineUnits() { return reinterpret_cast<char16_t*>(this + 1); }
  void SetInlineLength(size_t length) { mInlineLength = length; }
  // Both kinds are freed the way they were allocated, by the global operator new.
  static void operator delete(void* memory) { ::operator delete(memory); }

  std::u16string_view View() const {
    return mInline ? std::u16string_view(reinterpret_cast<const char16_t*>(this + 1), mInlineLength)
                   : std::u16string_view(mUnits);
  }

  bool Equal(const Object& other) const override;
  CFHashCode Hash() const override;
  CFStringRef CopyDescription() const override;

  // Only for a mutable string (an inline one leaves it empty).
  std::u16string mUnits;
  const bool mMutable;

 private:
  struct InlineTag {};
  explicit String(InlineTag) : Object(kTypeIDString), mMutable(false), mInline(true) {}

  const bool mInline;
  size_t mInlineLength = 0;
};

static_assert(sizeof(String) % alignof(char16_t) == 0);

// An immutable string of at most capacity units in one allocation, filled by decode(units), which
// gives the count written, or a negative one when its input is no text (the result is then NULL).
// Text that came out much shorter than its bound is moved to a fitting allocation.
template <class Decoder>
CFStringRef NewInlineString(size_t capacity, Decoder decode) {
  String* string = String::NewInline(capacity);
  const ptrdiff_t length = decode(string->InlineUnits());
  if (length < 0) {
    delete string;
    return nullptr;
  }
  const size_t used = static_cast<size_t>(length);
  if (capacity > 64 && used < capacity / 2) {
    String* fitted = String::NewInline(used);
    std::memcpy(fitted->InlineUnits(), string->InlineUnits(), used * sizeof(char16_t));
    delete string;
    string = fitted;
  }
  string->SetInlineLength(used);
  return ToRef<CFStringRef>(string);
}

// An immutable copy of units, in one allocation.
inline CFStringRef NewInlineString(std::u16string_view units) {
  return NewInlineString(units.size(), [units](char16_t* out) {
    if (!units.empty()) std::memcpy(out, units.data(), units.size() * sizeof(char16_t));
    return static_cast<ptrdiff_t>(units.size());
  });
}

// The object behind a string reference, or NULL when ref is not a string.
inline const String* StringObject(CFTypeRef ref) {
  return IsType(ref, kTypeIDString) ? As<const String>(ref) : nullptr;
}
// Only a string made mutable can be changed; anything else gives NULL and the caller does nothing.
inline String* MutableStringObject(CFMutableStringRef ref) {
  String* string = IsType(ref, kTypeIDString) ? As<String>(ref) : nullptr;
  return string && string->mMutable ? string : nullptr;
}

// Clamps a caller's range to [0, length]; a range that starts past the end becomes empty there.
inline CFRange ClampRange(CFRange range, CFIndex length) {
  CFIndex start = range.location < 0 ? 0 : (range.location > length ? length : range.location);
  CFIndex end = range.length < 0 ? start : range.location + range.length;
  if (end > length) end = length;
  if (end < start) end = start;
  return CFRange{start, end - start};
}

// The format engine, writing its result onto the end of out.
void AppendFormatted(std::u16string& out, std::u16string_view format, va_list arguments);

// Lenient UTF-8 decoding, appended to out: ill-formed sequences become U+FFFD.
void AppendUTF8(std::u16string& out, std::string_view text);

// The C locale, for number conversions that must not follow the process's locale (Qt sets it
// from the environment).
locale_t CLocale();

// Localized comparison reads the user's locale once; this makes the next comparison read it again.
void ResetCollationLocale();

}  // namespace qvcf
