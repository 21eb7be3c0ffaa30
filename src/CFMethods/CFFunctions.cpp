#include "CFMethods/CFFunctions.h"

#include <cstdarg>

#include "CoreFoundation/AutoreleasePool.h"
#include "Carbon/Files.h"

CFStringRef CreateStringWithFormat(CFStringRef inFormat, ...) {
  va_list args;
  va_start(args, inFormat);
  CFStringRef result = CFStringCreateWithFormatAndArguments(kCFAllocatorDefault, NULL, inFormat, args);
  va_end(args);
  return result;
}

CFStringRef CreateStringWithLong(long inValue) { return CreateStringWithFormat(CFSTR("%ld"), inValue); }

CFStringRef CreateStringWithCString(const char* inString, CFStringEncoding inEncoding) {
  return CFStringCreateWithCString(kCFAllocatorDefault, inString, inEncoding);
}

CFStringRef CreateEmptyString() { return CFStringCreateWithCString(kCFAllocatorDefault, "", kCFStringEncodingUTF8); }

CFStringRef CreateStringWithBytes(const UInt8* inBytes, CFIndex inLength, CFStringEncoding inEncoding,
                                  Boolean inIsExternalRepresentation) {
  return CFStringCreateWithBytes(kCFAllocatorDefault, inBytes, inLength, inEncoding, inIsExternalRepresentation);
}

CFStringRef CreateStringFromData(CFDataRef inData, CFStringEncoding inEncoding) {
  return CFStringCreateFromExternalRepresentation(kCFAllocatorDefault, inData, inEncoding);
}

CFStringRef CreateStringWithCharacters(const UniChar* inCharacters, CFIndex inLength) {
  return CFStringCreateWithCharacters(kCFAllocatorDefault, inCharacters, inLength);
}

CFStringRef CreateStringWithUniChar(UniChar inCharacter) { return CreateStringWithCharacters(&inCharacter, 1); }

CFStringRef CreateStringFromHFSUniStr255(const HFSUniStr255& inName) {
  return CreateStringWithCharacters(inName.unicode, inName.length);
}

CFMutableStringRef CreateMutableString(CFIndex inMaxLength) {
  return CFStringCreateMutable(kCFAllocatorDefault, inMaxLength);
}

CFMutableStringRef CreateMutableCopyOfString(CFStringRef inString, CFIndex inMaxLength) {
  return CFStringCreateMutableCopy(kCFAllocatorDefault, inMaxLength, inString);
}

CFStringRef CreateProcessNameString(const ProcessSerialNumber* psn) {
  XAssert( psn );
  if (!psn) return CreateStringWithFormat(CFSTR("PSN<%ld:%ld>"), 0L, 0L);
  CFStringRef name = NULL;
  if (CopyProcessName(psn, &name) == noErr && name) return name;
  return CreateStringWithFormat(CFSTR("PSN<%ld:%ld>"), static_cast<long>(psn->highLongOfPSN),
                                static_cast<long>(psn->lowLongOfPSN));
}

CFStringRef CreateUUIDString() {
  CFUUIDRef uuid = CFUUIDCreate(kCFAllocatorDefault);
  CFStringRef result = CFUUIDCreateString(kCFAllocatorDefault, uuid);
  CFRelease(uuid);
  return result;
}

CFStringRef CopyLocalizedString(CFStringRef inKey) {
  return CFBundleCopyLocalizedString(CFBundleGetMainBundle(), inKey, inKey, NULL);
}

CFMutableStringRef CreateLocalizedPrintfFormat(CFStringRef inKey) {
  CFCS text(CopyLocalizedString(inKey));
  CFMutableStringRef format = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text.Get());
  format->FindAndReplace(CFSTR("%S32d"), CFSTR("%d"), 0);
  format->FindAndReplace(CFSTR("%U32d"), CFSTR("%u"), 0);
  return format;
}

CFDataRef CreateData(const UInt8* inBytes, CFIndex inLength) {
  return CFDataCreate(kCFAllocatorDefault, inBytes, inLength);
}

CFMutableDataRef CreateMutableData(CFIndex inCapacity) { return CFDataCreateMutable(kCFAllocatorDefault, inCapacity); }

CFDataRef CreateDataFromHandle(Handle inHandle) {
  if (!inHandle) return NULL;
  HandleState state = HGetState(inHandle);
  HLock(inHandle);
  CFDataRef result = CreateData(reinterpret_cast<const UInt8*>(*inHandle), GetHandleSize(inHandle));
  HSetState(inHandle, state);
  return result;
}

CFDataRef CreateXMLDataFromPropertyList(CFPropertyListRef inPropertyList) {
  return CFPropertyListCreateXMLData(kCFAllocatorDefault, inPropertyList);
}

CFMutableDictionaryRef CreateMutableDictionary(CFIndex inCapacity, const CFDictionaryKeyCallBacks* inKeyCallBacks,
                                               const CFDictionaryValueCallBacks* inValueCallBacks) {
  return CFDictionaryCreateMutable(kCFAllocatorDefault, inCapacity, inKeyCallBacks, inValueCallBacks);
}

CFNumberRef CreateNumber(SInt64 inValue) { return CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt64Type, &inValue); }

CFURLRef CreateURLFromFSRef(const FSRef* inRef) { return CFURLCreateFromFSRef(kCFAllocatorDefault, inRef); }

CFURLRef CreateURLWithFileSystemPath(CFStringRef inPath, CFURLPathStyle inStyle, Boolean inIsDirectory) {
  return CFURLCreateWithFileSystemPath(kCFAllocatorDefault, inPath, inStyle, inIsDirectory);
}

CFTypeRef AutoreleaseCFObject(CFTypeRef s) {
  XAssert( s );
  if (!s) return NULL;
  return qvcf::Autorelease(s);
}
