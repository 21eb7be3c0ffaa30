#include "XCAF/XAXWindowElementList.h"

#include "CFMethods/CFContainer.h"

XAXWindowElementList::XAXWindowElementList(const XAXApplicationElement& inApplication)
    : XDataArray<XAXWindowElement>(kCFAllocatorDefault), mApplication(inApplication) {
  CFArrayRef windows = mApplication.CopyArrayAttribute(CFSTR("AXWindows"));
  if (!windows) return;
  for (CFIndex i = 0; i < CFArrayGetCount(windows); ++i) {
    CFTypeRef entry = CFArrayGetValueAtIndex(windows, i);
    if (entry && CFGetTypeID(entry) == AXUIElementGetTypeID()) Append(XAXWindowElement(static_cast<AXUIElementRef>(entry)));
  }
  CFRelease(windows);
}

XAXWindowElementList::~XAXWindowElementList() { RemoveAll(); }

CFStringRef XAXWindowElementList::CopyDataDescription(const XAXWindowElement* inData) {
  CFStringRef title = inData->CopyTitle();
  if (!title) return CFStringCreateWithCString(NULL, "Error getting window title", kCFStringEncodingUTF8);
  CFStringRef text = CFStringCreateWithFormat(NULL, NULL, CFSTR("Window Element <0x%x>: Title = %@"),
                                              unsigned(reinterpret_cast<uintptr_t>(inData->GetElementRef())), title);
  CFRelease(title);
  return text;
}
