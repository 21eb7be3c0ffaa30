#include "XCAF/CSClipboardDataSet.h"

#include "CFMethods/CFFunctions.h"
#include "XCAF/XException.h"

namespace {

CFStringRef CopyNameOrEmpty(CFStringRef inName) {
  return inName ? CFStringCreateCopy(kCFAllocatorDefault, inName) : CFStringCreateCopy(kCFAllocatorDefault, CFSTR(""));
}

CFStringRef CopyUIDOrNew(CFStringRef inUID) {
  if (inUID && CFStringGetLength(inUID) > 0) return CFStringCreateCopy(kCFAllocatorDefault, inUID);
  return CreateUUIDString();
}

}  // namespace

CSClipboardDataSet::CSClipboardDataSet(CFStringRef inName, bool inWithDefaultData, CFStringRef inUID)
    : mName(CopyNameOrEmpty(inName)), mUID(CopyUIDOrNew(inUID)) {
  if (inWithDefaultData) SetDefaultData();
}

CSClipboardDataSet::CSClipboardDataSet(CFStringRef inName, const XClipboardDataSet& inData, CFStringRef inUID)
    : XClipboardDataSet(inData), mName(CopyNameOrEmpty(inName)), mUID(CopyUIDOrNew(inUID)) {}

CSClipboardDataSet::CSClipboardDataSet(const CSClipboardDataSet& inOther)
    : XClipboardDataSet(inOther), mName(inOther.mName), mUID(inOther.mUID) {}

CSClipboardDataSet::~CSClipboardDataSet() = default;

void CSClipboardDataSet::SetData(const XClipboardDataSet& inData) { XClipboardDataSet::operator=(inData); }

CFStringRef CSClipboardDataSet::CopyName() const { return mName.CopyRef(); }

CFStringRef CSClipboardDataSet::CopyUID() const { return mUID.CopyRef(); }

CFPropertyListRef CSClipboardDataSet::CopyPropertyList() const {
  CFMutableDictionaryRef dictionary = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                                &kCFTypeDictionaryValueCallBacks);
  CFDictionarySetValue(dictionary, CFSTR("Name"), mName.Get());
  CFDictionarySetValue(dictionary, CFSTR("UID"), mUID.Get());
  CFContainer<CFPropertyListRef> data(XClipboardDataSet::CopyPropertyList());
  CFDictionarySetValue(dictionary, CFSTR("Data"), data.Get());
  CFDictionaryRef copy = CFDictionaryCreateCopy(kCFAllocatorDefault, dictionary);
  CFRelease(dictionary);
  return copy;
}

void CSClipboardDataSet::ReadFromPropertyList(CFPropertyListRef inPropertyList) {
  if (!inPropertyList || CFGetTypeID(inPropertyList) != CFDictionaryGetTypeID())
    XThrow(CFSTR("dictionary && dictionary->IsCorrectTypeID()"), kXExceptionFailedCheck);
  CFDictionaryRef dictionary = static_cast<CFDictionaryRef>(inPropertyList);
  CFStringRef newName = NULL;
  XThrowIfNot(dictionary->Get(CFSTR("Name"), newName));
  mName.Adopt(CFStringCreateCopy(kCFAllocatorDefault, newName));
  CFStringRef newUID = NULL;
  if (dictionary->Get(CFSTR("UID"), newUID)) mUID.Adopt(CFStringCreateCopy(kCFAllocatorDefault, newUID));
  CFTypeRef newData = dictionary->GetValue(CFSTR("Data"));
  XThrowIfNot(newData);
  XClipboardDataSet::ReadFromPropertyList(newData);
}
