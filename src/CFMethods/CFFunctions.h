// Free create functions. Every result follows the create rule: the caller owns it.
#pragma once

#include "CFMethods/CFContainer.h"
#include "Carbon/MacMemory.h"
#include "Carbon/Processes.h"

struct FSRef;
struct HFSUniStr255;

CFStringRef CreateStringWithFormat(CFStringRef inFormat, ...);
CFStringRef CreateStringWithLong(long inValue);
CFStringRef CreateStringWithCString(const char* inString, CFStringEncoding inEncoding);
// A new string of no characters.
CFStringRef CreateEmptyString();
CFStringRef CreateStringWithBytes(const UInt8* inBytes, CFIndex inLength, CFStringEncoding inEncoding,
                                  Boolean inIsExternalRepresentation);
CFStringRef CreateStringFromData(CFDataRef inData, CFStringEncoding inEncoding);
CFStringRef CreateStringWithCharacters(const UniChar* inCharacters, CFIndex inLength);
CFStringRef CreateStringWithUniChar(UniChar inCharacter);
CFStringRef CreateStringFromHFSUniStr255(const HFSUniStr255& inName);
CFMutableStringRef CreateMutableString(CFIndex inMaxLength);
CFMutableStringRef CreateMutableCopyOfString(CFStringRef inString, CFIndex inMaxLength);
// The process's name, or "PSN<high:low>" when it has none (it may have gone).
CFStringRef CreateProcessNameString(const ProcessSerialNumber* inPSN);
CFStringRef CreateUUIDString();
// The main bundle's translation of key, or the key itself.
CFStringRef CopyLocalizedString(CFStringRef inKey);
// The same as a format, with the explicit 32-bit conversions "%S32d" as "%d" and "%U32d" as "%u".
CFMutableStringRef CreateLocalizedPrintfFormat(CFStringRef inKey);
CFDataRef CreateData(const UInt8* inBytes, CFIndex inLength);
CFMutableDataRef CreateMutableData(CFIndex inCapacity);
CFDataRef CreateDataFromHandle(Handle inHandle);
CFDataRef CreateXMLDataFromPropertyList(CFPropertyListRef inPropertyList);
CFMutableDictionaryRef CreateMutableDictionary(CFIndex inCapacity,
                                               const CFDictionaryKeyCallBacks* inKeyCallBacks = &kCFTypeDictionaryKeyCallBacks,
                                               const CFDictionaryValueCallBacks* inValueCallBacks = &kCFTypeDictionaryValueCallBacks);
CFNumberRef CreateNumber(SInt64 inValue);
CFURLRef CreateURLFromFSRef(const FSRef* inRef);
CFURLRef CreateURLWithFileSystemPath(CFStringRef inPath, CFURLPathStyle inStyle, Boolean inIsDirectory);

// Hands a reference the caller owns over to be released when control returns to the event loop.
CFTypeRef AutoreleaseCFObject(CFTypeRef inRef);
