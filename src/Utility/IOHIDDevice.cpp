#include "Utility/IOHIDDevice.h"

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/CFBundle.h"
#include "CoreFoundation/CFPropertyList.h"
#include "CoreFoundation/CFURL.h"
#include "CFMethods/XAssert.h"

namespace IOHIDDevice {
namespace {

CFDictionaryRef gTestTable = NULL;

CFDictionaryRef LoadTable() {
  CFPropertyListRef tCFPropertyListRef = NULL;
  CFContainer<CFURLRef> url(CFBundleCopyResourceURL(CFBundleGetMainBundle(), CFSTR("HIDUsageStrings"), CFSTR("plist"), NULL));
  CFDataRef data = NULL;
  if (url.IsValid() && CFURLCreateDataAndPropertiesFromResource(NULL, url.Get(), &data, NULL, NULL, NULL) && data) {
    tCFPropertyListRef = CFPropertyListCreateFromXMLData(NULL, data, kCFPropertyListImmutable, NULL);
    CFRelease(data);
  }
  if (tCFPropertyListRef && CFGetTypeID(tCFPropertyListRef) == CFDictionaryGetTypeID())
    return static_cast<CFDictionaryRef>(tCFPropertyListRef);
  XAssert( tCFPropertyListRef );
  if (tCFPropertyListRef) CFRelease(tCFPropertyListRef);
  return CreateMutableDictionary(0);
}

CFDictionaryRef Table() {
  if (gTestTable) return gTestTable;
  static CFDictionaryRef sTable = LoadTable();
  return sTable;
}

CFStringRef CopyKey(UInt32 inNumber) { return CreateStringWithFormat(CFSTR("0x%04lX"), static_cast<unsigned long>(inNumber & 0xFFFF)); }

CFStringRef CopyPairKey(UInt32 inA, UInt32 inB) {
  return CreateStringWithFormat(CFSTR("0x%04lX:0x%04lX"), static_cast<unsigned long>(inA), static_cast<unsigned long>(inB));
}

CFDictionaryRef DictionaryIn(CFDictionaryRef inDictionary, CFStringRef inKey) {
  CFTypeRef value = inDictionary ? CFDictionaryGetValue(inDictionary, inKey) : NULL;
  return value && CFGetTypeID(value) == CFDictionaryGetTypeID() ? static_cast<CFDictionaryRef>(value) : NULL;
}

CFStringRef StringIn(CFDictionaryRef inDictionary, CFStringRef inKey) {
  CFTypeRef value = inDictionary ? CFDictionaryGetValue(inDictionary, inKey) : NULL;
  return value && CFGetTypeID(value) == CFStringGetTypeID() ? static_cast<CFStringRef>(value) : NULL;
}

// A long name, and after the last colon the short one; without a colon, no short name.
CFStringRef CopyUsageString(CFDictionaryRef inEntry, CFStringRef inKey, bool inShort) {
  CFStringRef text = StringIn(inEntry, inKey);
  if (!text) return NULL;
  CFRange colon = CFStringFind(text, CFSTR(":"), kCFCompareBackwards);
  if (colon.location == kCFNotFound) return inShort ? NULL : CFStringCreateCopy(NULL, text);
  const CFIndex length = CFStringGetLength(text);
  return inShort ? CFStringCreateWithSubstring(NULL, text, CFRangeMake(colon.location + 1, length - colon.location - 1))
                 : CFStringCreateWithSubstring(NULL, text, CFRangeMake(0, colon.location));
}

}  // namespace

void SetUsageTableForTesting(CFDictionaryRef inTable) { gTestTable = inTable; }

CFStringRef CopyUsagePageName(UInt32 inPage, CFDictionaryRef* outPageEntry) {
  CFCS key(CopyKey(inPage));
  CFDictionaryRef entry = DictionaryIn(Table(), key.Get());
  if (outPageEntry) *outPageEntry = entry;
  if (CFStringRef name = StringIn(entry, CFSTR("Name"))) return CFStringCreateCopy(NULL, name);
  if (entry) XAssert( false );
  return CreateStringWithFormat(CFSTR("#%04lX"), static_cast<unsigned long>(inPage & 0xFFFF));
}

CFStringRef CopyUsageName(UInt32 inPage, UInt32 inUsage, bool inShort) {
  inPage &= 0xFFFF;
  inUsage &= 0xFFFF;
  CFCS pageKey(CopyKey(inPage));
  CFDictionaryRef entry = DictionaryIn(Table(), pageKey.Get());
  if (entry) {
    CFCS usageKey(CopyKey(inUsage));
    if (CFStringRef name = CopyUsageString(entry, usageKey.Get(), inShort)) return name;
    CFCS format(CopyUsageString(entry, CFSTR("*"), inShort));
    if (format.IsValid()) return CreateStringWithFormat(format.Get(), static_cast<int>(inUsage));
  }
  return CreateStringWithFormat(CFSTR("#%d"), static_cast<int>(inUsage));
}

CFStringRef CopyUsageDescription(UInt32 inPage, UInt32 inUsage) {
  CFCS page(CopyUsagePageName(inPage, NULL));
  CFCS usage(CopyUsageName(inPage, inUsage, false));
  if (CFStringHasPrefix(usage.Get(), page.Get()) ||
      (CFStringCompare(page.Get(), CFSTR("Keyboard"), 0) == kCFCompareEqualTo && CFStringHasPrefix(usage.Get(), CFSTR("Keypad"))))
    return CFStringCreateCopy(NULL, usage.Get());
  return CreateStringWithFormat(CFSTR("%@ %@"), page.Get(), usage.Get());
}

CFStringRef CopyProduct(const DeviceFacts& inDevice) {
  if (inDevice.product) return CFStringCreateCopy(NULL, inDevice.product);
  return CreateStringWithFormat(CFSTR("product id %d"), static_cast<int>(inDevice.productID & 0xFFFF));
}

CFStringRef CopyDeviceDescription(const DeviceFacts& inDevice) {
  CFCS product(CopyProduct(inDevice));
  CFCS usage(CopyUsageName(inDevice.usagePage, inDevice.usage, false));
  return CreateStringWithFormat(CFSTR("%@ (%@)"), product.Get(), usage.Get());
}

CFStringRef CopyDeviceElementName(const DeviceFacts& inDevice, UInt32 inCookie, UInt32 inValueBit) {
  CFCS deviceKey(CopyPairKey(inDevice.vendorID & 0xFFFF, inDevice.productID & 0xFFFF));
  CFDictionaryRef entry = DictionaryIn(Table(), deviceKey.Get());
  if (CFStringRef see = StringIn(entry, CFSTR("See"))) entry = DictionaryIn(Table(), see);
  if (!entry) return NULL;
  SInt32 offset = 3;
  CFTypeRef number = CFDictionaryGetValue(entry, CFSTR("Offset"));
  if (number && CFGetTypeID(number) == CFNumberGetTypeID()) CFNumberGetValue(static_cast<CFNumberRef>(number), kCFNumberSInt32Type, &offset);
  CFCS elementKey(CopyPairKey(inCookie - static_cast<UInt32>(offset), inValueBit));
  CFStringRef name = StringIn(entry, elementKey.Get());
  return name ? CFStringCreateCopy(NULL, name) : NULL;
}

CFStringRef CopyElementDescription(const DeviceFacts& inDevice, UInt32 inPage, UInt32 inUsage, UInt32 inCookie,
                                   UInt32 inValueBit, bool inShort) {
  CFCS name(CopyDeviceElementName(inDevice, inCookie, inValueBit));
  if (!name.IsValid()) {
    if ((inPage & 0xFFFF) == 8 && (inUsage & 0xFFFF) == 75) {
      // The generic indicator: named by its cookie and its bit.
      int bitNumber = 1;
      for (int b = 0; b < 32; ++b)
        if (inValueBit == (1u << b)) bitNumber = b + 1;
      name.Adopt(CreateStringWithFormat(CFSTR("%dx%d"), static_cast<int>(inCookie), bitNumber));
    } else {
      name.Adopt(CopyUsageName(inPage, inUsage, inShort));
    }
  }
  if (inShort) return CFStringCreateCopy(NULL, name.Get());
  CFCS product(CopyProduct(inDevice));
  return CreateStringWithFormat(CFSTR("%@ %@"), product.Get(), name.Get());
}

}  // namespace IOHIDDevice
