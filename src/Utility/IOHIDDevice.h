// Names of HID usage pages, usages, devices and elements for the user, from the engine bundle's
// table "HIDUsageStrings" (a property list): page entries keyed "0x%04lX" with "Name", their
// usages and a "*" format for the others, each a long name optionally followed by a colon and a
// short name; device entries keyed "0x%04lX:0x%04lX" (vendor, product) with names of their
// elements by (cookie less "Offset", value bit), or "See" naming another device's entry.
// Every Copy returns a new string the caller releases.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"

namespace IOHIDDevice {

// What the user knows of a device.
struct DeviceFacts {
  UInt32 vendorID = 0;
  UInt32 productID = 0;
  CFStringRef product = NULL;  // borrowed; NULL when the device gives no name
  UInt32 usagePage = 0;
  UInt32 usage = 0;
};

// The page entry's name, or "#%04lX"; outPageEntry (borrowed, may be NULL) is the page's entry.
CFStringRef CopyUsagePageName(UInt32 inPage, CFDictionaryRef* outPageEntry);
// The usage's own name, else the page's "*" format with the usage, else "#%d".
CFStringRef CopyUsageName(UInt32 inPage, UInt32 inUsage, bool inShort);
// The long usage name alone when it already says the page, else the page name and it.
CFStringRef CopyUsageDescription(UInt32 inPage, UInt32 inUsage);
// The product name, or "product id %d".
CFStringRef CopyProduct(const DeviceFacts& inDevice);
// "%@ (%@)": the product and the long name of its usage.
CFStringRef CopyDeviceDescription(const DeviceFacts& inDevice);
// The table's name of one element of that device, or NULL.
CFStringRef CopyDeviceElementName(const DeviceFacts& inDevice, UInt32 inCookie, UInt32 inValueBit);
// The element's name (short), or the product and the name (long).
CFStringRef CopyElementDescription(const DeviceFacts& inDevice, UInt32 inPage, UInt32 inUsage, UInt32 inCookie,
                                   UInt32 inValueBit, bool inShort);

// Tests give the table; NULL goes back to the bundle's.
void SetUsageTableForTesting(CFDictionaryRef inTable);

}  // namespace IOHIDDevice
