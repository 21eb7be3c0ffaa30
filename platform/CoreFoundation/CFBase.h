// Base types and the polymorphic functions every CoreFoundation-style object answers.
#pragma once

#include <cstddef>
#include <cstdint>

typedef uint8_t UInt8;
typedef int8_t SInt8;
typedef uint16_t UInt16;
typedef int16_t SInt16;
typedef uint32_t UInt32;
typedef int32_t SInt32;
typedef uint64_t UInt64;
typedef int64_t SInt64;
typedef float Float32;
typedef double Float64;
typedef unsigned char Boolean;
typedef UInt16 UniChar;
typedef UInt32 UTF32Char;
typedef SInt32 OSStatus;
typedef SInt16 OSErr;
typedef UInt32 OSType;
typedef UInt32 FourCharCode;
typedef UInt64 ByteCount;
typedef UInt32 OptionBits;

typedef long CFIndex;
typedef unsigned long CFTypeID;
typedef unsigned long CFOptionFlags;
typedef unsigned long CFHashCode;
typedef double CFTimeInterval;
typedef CFTimeInterval CFAbsoluteTime;

enum : CFIndex { kCFNotFound = -1 };
enum { noErr = 0, paramErr = -50, memFullErr = -108, coreFoundationUnknownErr = -4960 };

struct CFRange {
  CFIndex location;
  CFIndex length;
};
inline CFRange CFRangeMake(CFIndex location, CFIndex length) { return CFRange{location, length}; }

typedef enum : CFIndex {
  kCFCompareLessThan = -1,
  kCFCompareEqualTo = 0,
  kCFCompareGreaterThan = 1
} CFComparisonResult;

typedef CFComparisonResult (*CFComparatorFunction)(const void* val1, const void* val2, void* context);

typedef const void* CFTypeRef;

// The opaque structures. The system's own code completes them with member functions
// (no data members); the objects behind the references are this layer's own.
struct __CFAllocator;
struct __CFString;
struct __CFArray;
struct __CFDictionary;
struct __CFNumber;
struct __CFBoolean;
struct __CFData;
struct __CFDate;
struct __CFURL;
struct __CFUUID;
struct __CFBundle;
struct __CFNull;

typedef const __CFAllocator* CFAllocatorRef;
typedef const __CFString* CFStringRef;
typedef __CFString* CFMutableStringRef;
typedef const __CFArray* CFArrayRef;
typedef __CFArray* CFMutableArrayRef;
typedef const __CFDictionary* CFDictionaryRef;
typedef __CFDictionary* CFMutableDictionaryRef;
typedef const __CFNumber* CFNumberRef;
typedef const __CFBoolean* CFBooleanRef;
typedef const __CFData* CFDataRef;
typedef __CFData* CFMutableDataRef;
typedef const __CFDate* CFDateRef;
typedef const __CFURL* CFURLRef;
typedef const __CFUUID* CFUUIDRef;
typedef __CFBundle* CFBundleRef;
typedef const __CFNull* CFNullRef;
typedef CFTypeRef CFPropertyListRef;

// Only the default allocator exists; the argument is accepted and ignored.
#define kCFAllocatorDefault ((CFAllocatorRef) nullptr)

CFTypeRef CFRetain(CFTypeRef cf);
void CFRelease(CFTypeRef cf);
CFIndex CFGetRetainCount(CFTypeRef cf);
CFTypeID CFGetTypeID(CFTypeRef cf);
Boolean CFEqual(CFTypeRef cf1, CFTypeRef cf2);
CFHashCode CFHash(CFTypeRef cf);
CFStringRef CFCopyDescription(CFTypeRef cf);
CFStringRef CFCopyTypeIDDescription(CFTypeID typeID);
// Kept for the call sites; there is no collector, so it hands the object back unchanged.
inline CFTypeRef CFMakeCollectable(CFTypeRef cf) { return cf; }

extern const CFNullRef kCFNull;
CFTypeID CFNullGetTypeID();
