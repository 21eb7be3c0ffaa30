// Methods on the CoreFoundation object types, called directly on a plain reference:
// `number->GetValue(out)`, `data->GetLength()`. Inside a method `this` is the reference.
#pragma once

#include "CoreFoundation/CoreFoundation.h"
#include "CFMethods/XAssert.h"

struct FSRef;

struct __CFType {
  CFTypeRef GetCFRef() const { return this; }
  CFTypeID GetTypeID() const { return CFGetTypeID(this); }
  bool IsCorrectTypeID() const { return true; }
  // There is no separate Foundation object behind a reference here: it is the object itself.
  const void* GetNS() const { return this; }
  CFIndex GetRetainCount() const { return CFGetRetainCount(this); }
  void Release() const {
    XAssert( GetCFRef() != NULL );
    XAssert( GetRetainCount() >= 1 );
    CFRelease(this);
  }
  bool IsEqual(CFTypeRef other) const { return CFEqual(this, other); }
};

struct __CFNumber : __CFType {
  CFNumberRef GetCFRef() const { return this; }
  bool IsCorrectTypeID() const { return GetTypeID() == CFNumberGetTypeID(); }
  // Succeeds only for 0 to 4294967295; otherwise `out` is left as it was.
  bool GetValue(UInt32& out) const {
    SInt64 value;
    if (!CFNumberGetValue(this, kCFNumberSInt64Type, &value) || value < 0 || value > 4294967295LL) return false;
    out = static_cast<UInt32>(value);
    return true;
  }
};

struct __CFBoolean : __CFType {
  CFBooleanRef GetCFRef() const { return this; }
  bool IsCorrectTypeID() const { return GetTypeID() == CFBooleanGetTypeID(); }
  bool GetValue() const { return CFBooleanGetValue(this); }
};

struct __CFData : __CFType {
  CFDataRef GetCFRef() const { return this; }
  CFMutableDataRef GetCFRef() { return this; }
  bool IsCorrectTypeID() const { return GetTypeID() == CFDataGetTypeID(); }
  CFIndex GetLength() const { return CFDataGetLength(this); }
  const UInt8* GetBytePtr() const { return CFDataGetBytePtr(this); }
  CFDataRef CreateCopy() const { return CFDataCreateCopy(kCFAllocatorDefault, this); }
  CFPropertyListRef CreatePropertyList(CFOptionFlags inMutability, CFStringRef* outErrorString) const {
    return CFPropertyListCreateFromXMLData(kCFAllocatorDefault, this, inMutability, outErrorString);
  }
  UInt8* GetMutableBytePtr() { return CFDataGetMutableBytePtr(this); }
  void SetLength(CFIndex inLength) { CFDataSetLength(this, inLength); }
};

struct __CFURL : __CFType {
  CFURLRef GetCFRef() const { return this; }
  bool IsCorrectTypeID() const { return GetTypeID() == CFURLGetTypeID(); }
  // Whether the URL names an existing file.
  bool GetFSRef(FSRef* outRef) const;
  CFStringRef CopyFileSystemPath(CFURLPathStyle inStyle) const { return CFURLCopyFileSystemPath(this, inStyle); }
  CFStringRef CopyLastPathComponent() const { return CFURLCopyLastPathComponent(this); }
  CFURLRef CreateCopyDeletingLastPathComponent() const {
    return CFURLCreateCopyDeletingLastPathComponent(kCFAllocatorDefault, this);
  }
};

struct __CFUUID : __CFType {
  CFUUIDRef GetCFRef() const { return this; }
  bool IsCorrectTypeID() const { return GetTypeID() == CFUUIDGetTypeID(); }
};

// Turns a CoreFoundation result into a status: noErr for a result, else coreFoundationUnknownErr.
inline OSStatus StatusFromPointer(const void* p) { return p ? noErr : coreFoundationUnknownErr; }
inline OSStatus StatusFromBoolean(bool b) { return b ? noErr : coreFoundationUnknownErr; }

inline void CFReleaseIfNotNull(CFTypeRef ref) {
  if (ref) CFRelease(ref);
}
