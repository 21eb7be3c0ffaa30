#include "CFMethods/CFStringMethods.h"

namespace {
CFStringRef CreateEmpty() { return static_cast<CFStringRef>(CFRetain(CFSTR(""))); }
}  // namespace

CFStringRef __CFString::CreateSubstring(CFIndex inStart, CFIndex inLength) const {
  CFIndex length = GetLength();
  if (inStart < 0) {
    inLength += inStart;
    inStart = 0;
  }
  if (inLength < 0) inLength = 0;
  if (inStart >= length) inLength = 0;
  if (inStart + inLength > length) inLength = length - inStart;
  if (inLength == 0) return CreateEmpty();
  return CFStringCreateWithSubstring(kCFAllocatorDefault, this, CFRangeMake(inStart, inLength));
}

CFStringRef __CFString::CreateSubstringFrom(CFIndex inStart) const {
  CFIndex length = GetLength();
  if (inStart <= 0) return CreateCopy();
  if (inStart < length) return CFStringCreateWithSubstring(kCFAllocatorDefault, this, CFRangeMake(inStart, length - inStart));
  return CreateEmpty();
}

CFStringRef __CFString::CreateSubstringTo(CFIndex inLength) const {
  if (inLength <= 0) return CreateEmpty();
  if (inLength >= GetLength()) return CreateCopy();
  return CFStringCreateWithSubstring(kCFAllocatorDefault, this, CFRangeMake(0, inLength));
}

CFStringRef __CFString::CreateShellQuoted() const {
  CFMutableStringRef quoted = CreateMutableCopy(0);
  // Close the quote, add a double-quoted apostrophe, open the quote again.
  quoted->FindAndReplace(CFSTR("'"), CFSTR("'\"'\"'"), 0);
  CFStringRef result = CFStringCreateWithFormat(kCFAllocatorDefault, NULL, CFSTR("'%@'"), quoted);
  CFRelease(quoted);
  return result;
}
