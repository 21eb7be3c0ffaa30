// Methods on CFString references.
#pragma once

#include <cstdarg>

#include "CFMethods/CFTypeMethods.h"

struct __CFString : __CFType {
  CFStringRef GetCFRef() const { return this; }
  CFMutableStringRef GetCFRef() { return this; }
  bool IsCorrectTypeID() const { return GetTypeID() == CFStringGetTypeID(); }

  CFIndex GetLength() const { return CFStringGetLength(this); }
  bool IsEmpty() const { return GetLength() == 0; }
  UniChar GetCharacterAtIndex(CFIndex inIndex) const { return CFStringGetCharacterAtIndex(this, inIndex); }
  void GetCharacters(CFIndex inStart, CFIndex inLength, UniChar* outBuffer) const {
    CFStringGetCharacters(this, CFRangeMake(inStart, inLength), outBuffer);
  }
  bool GetCString(char* outBuffer, CFIndex inSize, CFStringEncoding inEncoding) const {
    return CFStringGetCString(this, outBuffer, inSize, inEncoding);
  }
  SInt32 GetIntValue() const { return CFStringGetIntValue(this); }

  bool IsEqual(CFStringRef inOther, CFStringCompareFlags inFlags = 0) const {
    return CFStringCompare(this, inOther, inFlags) == kCFCompareEqualTo;
  }
  bool IsEqualInRange(CFStringRef inOther, CFRange inRange, CFStringCompareFlags inOptions) const {
    return CFStringCompareWithOptions(this, inOther, inRange, inOptions) == kCFCompareEqualTo;
  }
  bool HasPrefix(CFStringRef inPrefix) const { return CFStringHasPrefix(this, inPrefix); }
  bool HasSuffix(CFStringRef inSuffix) const { return CFStringHasSuffix(this, inSuffix); }
  CFRange Find(CFStringRef inFind, CFStringCompareFlags inFlags) const { return CFStringFind(this, inFind, inFlags); }

  CFStringRef CreateCopy() const { return CFStringCreateCopy(kCFAllocatorDefault, this); }
  CFMutableStringRef CreateMutableCopy(CFIndex inMaxLength) const {
    return CFStringCreateMutableCopy(kCFAllocatorDefault, inMaxLength, this);
  }
  CFStringRef CreateSubstring(CFIndex inStart, CFIndex inLength) const;
  CFStringRef CreateSubstringFrom(CFIndex inStart) const;
  CFStringRef CreateSubstringTo(CFIndex inLength) const;
  // A character that does not convert fails the whole conversion (NULL).
  CFDataRef CreateExternalRepresentation(CFStringEncoding inEncoding) const {
    return CFStringCreateExternalRepresentation(kCFAllocatorDefault, this, inEncoding, 0);
  }
  // One word for a POSIX shell, whatever the string holds.
  CFStringRef CreateShellQuoted() const;

  void Append(CFStringRef inString) { CFStringAppend(this, inString); }
  void AppendFormat(CFStringRef inFormat, ...) {
    va_list args;
    va_start(args, inFormat);
    CFStringAppendFormatAndArguments(this, NULL, inFormat, args);
    va_end(args);
  }
  void TrimWhitespace() { CFStringTrimWhitespace(this); }
  void Delete(CFIndex inStart, CFIndex inLength) { CFStringDelete(this, CFRangeMake(inStart, inLength)); }
  void Replace(CFIndex inStart, CFIndex inLength, CFStringRef inReplacement) {
    CFStringReplace(this, CFRangeMake(inStart, inLength), inReplacement);
  }
  CFIndex FindAndReplace(CFStringRef inFind, CFStringRef inReplace, CFStringCompareFlags inOptions) {
    return CFStringFindAndReplace(this, inFind, inReplace, CFRangeMake(0, GetLength()), inOptions);
  }
};
