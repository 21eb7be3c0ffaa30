// Methods on CFDictionary references. The Get family never retains and never throws: what it
// hands out belongs to the dictionary, and a value of the wrong type counts as missing.
#pragma once

#include "CFMethods/CFStringMethods.h"
#include "CFMethods/CFTypeMethods.h"

struct __CFDictionary : __CFType {
  CFDictionaryRef GetCFRef() const { return this; }
  CFMutableDictionaryRef GetCFRef() { return this; }
  bool IsCorrectTypeID() const { return GetTypeID() == CFDictionaryGetTypeID(); }

  CFTypeRef GetValue(CFTypeRef inKey) const { return CFDictionaryGetValue(this, inKey); }

  bool Get(CFStringRef inKey, CFTypeRef& out, CFTypeRef inDefault = NULL) const {
    out = GetValue(inKey);
    if (!out) out = inDefault;
    return out != NULL;
  }
  bool Get(CFStringRef inKey, CFStringRef& out, CFStringRef inDefault = NULL) const {
    return GetTyped(inKey, out, inDefault, CFStringGetTypeID());
  }
  bool Get(CFStringRef inKey, CFBooleanRef& out, CFBooleanRef inDefault = NULL) const {
    return GetTyped(inKey, out, inDefault, CFBooleanGetTypeID());
  }
  bool Get(CFStringRef inKey, CFNumberRef& out, CFNumberRef inDefault = NULL) const {
    return GetTyped(inKey, out, inDefault, CFNumberGetTypeID());
  }
  bool Get(CFStringRef inKey, CFDataRef& out, CFDataRef inDefault = NULL) const {
    return GetTyped(inKey, out, inDefault, CFDataGetTypeID());
  }

  bool Get(CFStringRef inKey, bool& out) const {
    CFBooleanRef value;
    if (!Get(inKey, value)) return false;
    out = value->GetValue();
    return true;
  }
  void Get(CFStringRef inKey, bool& out, bool inDefault) const {
    if (!Get(inKey, out)) out = inDefault;
  }

  bool Get(CFStringRef inKey, UInt32& out) const {
    CFNumberRef value;
    return Get(inKey, value) && value->GetValue(out);
  }
  bool Get(CFStringRef inKey, SInt32& out) const {
    CFNumberRef value;
    return Get(inKey, value) && CFNumberGetValue(value, kCFNumberSInt32Type, &out);
  }
  bool Get(CFStringRef inKey, UInt16& out) const {
    CFNumberRef value;
    SInt32 wide;
    if (!Get(inKey, value) || !CFNumberGetValue(value, kCFNumberSInt32Type, &wide) || wide < 0 || wide > 65535)
      return false;
    out = static_cast<UInt16>(wide);
    return true;
  }
  bool Get(CFStringRef inKey, SInt16& out) const {
    CFNumberRef value;
    return Get(inKey, value) && CFNumberGetValue(value, kCFNumberSInt16Type, &out);
  }

  // An enumeration stored by name: the index of the first equal entry of the NULL-terminated
  // table (exact, case-sensitive), or the default.
  int Get(CFStringRef inKey, const CFStringRef* inNames, int inDefault) const {
    CFStringRef value;
    if (!Get(inKey, value)) return inDefault;
    for (int i = 0; inNames[i] != NULL; ++i)
      if (value->IsEqual(inNames[i])) return i;
    return inDefault;
  }

  CFDictionaryRef CreateCopy() const { return CFDictionaryCreateCopy(kCFAllocatorDefault, this); }

  void SetValue(CFStringRef inKey, CFTypeRef inValue) { CFDictionarySetValue(this, inKey, inValue); }
  void SetValue(CFStringRef inKey, SInt64 inValue) {
    CFNumberRef number = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt64Type, &inValue);
    CFDictionarySetValue(this, inKey, number);
    CFRelease(number);
  }
  void SetValue(CFStringRef inKey, bool inValue) {
    CFDictionarySetValue(this, inKey, inValue ? kCFBooleanTrue : kCFBooleanFalse);
  }

 private:
  template <class Ref>
  bool GetTyped(CFStringRef inKey, Ref& out, Ref inDefault, CFTypeID inType) const {
    CFTypeRef value = GetValue(inKey);
    out = (value && CFGetTypeID(value) == inType) ? static_cast<Ref>(value) : inDefault;
    return out != NULL;
  }
};
