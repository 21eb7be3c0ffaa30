#include "XCAF/XAlias.h"

#include "Carbon/Aliases.h"
#include "CoreFoundation/CFData.h"
#include "CoreFoundation/CFDate.h"
#include "CoreFoundation/CFDictionary.h"
#include "CoreFoundation/CFURL.h"
#include "CFMethods/CFFunctions.h"
#include "XCAF/XException.h"
#include "XCAF/XFileSpec.h"

namespace {

// How long a resolution is trusted before the file system is asked again.
constexpr double kResolutionLifetime = 5.0;

}  // namespace

XAlias::XAlias() : mTempFileRef(), mTempFileRefTime(0) {}

XAlias::XAlias(const XAlias& inOther)
    : mURL(inOther.mURL), mTempFileRef(inOther.mTempFileRef), mTempFileRefTime(inOther.mTempFileRefTime) {}

XAlias& XAlias::operator=(const XAlias& inOther) {
  if (this == &inOther) return *this;
  mURL = inOther.mURL;
  mTempFileRef = inOther.mTempFileRef;
  mTempFileRefTime = inOther.mTempFileRefTime;
  return *this;
}

XAlias::~XAlias() {}

void XAlias::Remember(const FSRef& inRef) {
  mTempFileRef = inRef;
  mTempFileRefTime = CFAbsoluteTimeGetCurrent();
}

void XAlias::SetFSRef(const FSRef& inRef) {
  mURL.Adopt(CFURLCreateFromFSRef(kCFAllocatorDefault, &inRef));
  mTempFileRefTime = 0;
  if (mURL.IsValid() && CFURLResourceIsReachable(mURL.Get(), NULL)) Remember(inRef);
}

void XAlias::Clear() {
  mURL.Adopt(NULL);
  mTempFileRefTime = 0;
}

void XAlias::SetFromDictionary(CFDictionaryRef inDictionary, CFStringRef aliasKey, CFStringRef pathKey) {
  Clear();
  if (!inDictionary) return;
  if (CFTypeRef path = CFDictionaryGetValue(inDictionary, pathKey)) {
    if (CFGetTypeID(path) == CFStringGetTypeID() && CFStringGetLength(static_cast<CFStringRef>(path)) > 0)
      mURL.Adopt(CreateURLWithFileSystemPath(static_cast<CFStringRef>(path), kCFURLPOSIXPathStyle, false));
    return;
  }
  CFTypeRef alias = CFDictionaryGetValue(inDictionary, aliasKey);
  if (!alias || CFGetTypeID(alias) != CFDataGetTypeID() || CFDataGetLength(static_cast<CFDataRef>(alias)) < 1) return;
  CFDataRef data = static_cast<CFDataRef>(alias);
  AliasHandle record = NewHandle(CFDataGetLength(data));
  if (!record) return;
  CFDataGetBytes(data, CFRangeMake(0, CFDataGetLength(data)), reinterpret_cast<UInt8*>(*record));
  FSRef resolved;
  Boolean wasChanged = false;
  if (FSResolveAlias(NULL, record, &resolved, &wasChanged) == noErr) {
    mURL.Adopt(CFURLCreateFromFSRef(kCFAllocatorDefault, &resolved));
    if (mURL.IsValid()) Remember(resolved);
  }
  DisposeHandle(record);
}

void XAlias::AddToDictionary(CFMutableDictionaryRef inDictionary, CFStringRef aliasKey, CFStringRef pathKey) {
  CFContainer<CFDataRef> aliasData;
  if (const FSRef* file = GetFSRef()) {
    AliasHandle record = NULL;
    if (FSNewAlias(NULL, file, &record) == noErr && record) {
      aliasData.Adopt(CreateDataFromHandle(record));
      DisposeHandle(record);
    }
  }
  if (aliasData.IsNull()) aliasData.Adopt(CreateData(NULL, 0));
  CFCS path(mURL.IsValid() ? CFURLCopyFileSystemPath(mURL.Get(), kCFURLPOSIXPathStyle)
                           : CFStringCreateCopy(kCFAllocatorDefault, CFSTR("")));
  CFDictionarySetValue(inDictionary, aliasKey, aliasData.Get());
  CFDictionarySetValue(inDictionary, pathKey, path.Get());
}

const FSRef* XAlias::GetFSRef() {
  if (mURL.IsNull()) return NULL;
  if (CFAbsoluteTimeGetCurrent() - mTempFileRefTime > kResolutionLifetime) {
    if (CFURLGetFSRef(mURL.Get(), &mTempFileRef))
      mTempFileRefTime = CFAbsoluteTimeGetCurrent();
    else
      mTempFileRefTime = 0;
  }
  return mTempFileRefTime != 0 ? &mTempFileRef : NULL;
}

bool XAlias::IsSameFile(const FSRef& inRef) {
  const FSRef* file = GetFSRef();
  return file && FSCompareFSRefs(file, &inRef) == noErr;
}

CFStringRef XAlias::CopyDisplayName() {
  if (const FSRef* file = GetFSRef()) return XFileSpec(*file).CopyDisplayName();
  return CFStringCreateCopy(kCFAllocatorDefault, CFSTR("Unknown"));
}

CFStringRef XAlias::GetPath() {
  const FSRef* file = GetFSRef();
  if (!file) return NULL;
  try {
    return static_cast<CFStringRef>(AutoreleaseCFObject(XFileSpec(*file).CopyPOSIXPath()));
  } catch (const XException&) {
    return NULL;
  }
}
