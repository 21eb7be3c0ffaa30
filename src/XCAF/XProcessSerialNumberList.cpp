#include "XCAF/XProcessSerialNumberList.h"

#include "Carbon/LaunchServices.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XRunningApplicationsList.h"

namespace {

CFComparisonResult CompareNumbers(UInt32 inA, UInt32 inB) {
  return inA < inB ? kCFCompareLessThan : inA > inB ? kCFCompareGreaterThan : kCFCompareEqualTo;
}

}  // namespace

XProcessSerialNumberList::XProcessSerialNumberList()
    : XDataArray<ProcessSerialNumber>(kCFAllocatorDefault), mNullPSN{0, kNoProcess} {}

void XProcessSerialNumberList::Refresh(bool inIncludeBackgroundOnly) {
  RemoveAll();
  XRunningApplicationsList::GetProcesses(*this, inIncludeBackgroundOnly);
}

void XProcessSerialNumberList::KeepMatching(const OSType* inCreator, CFStringRef inBundleID) {
  for (CFIndex i = GetCount() - 1; i >= 0; --i) {
    CFContainer<CFDictionaryRef> info(
        ProcessInformationCopyDictionary(&Get(i), kProcessDictionaryIncludeAllInformationMask));
    bool keep = false;
    if (info.IsValid()) {
      CFStringRef value;
      if (inBundleID && info->Get(CFSTR("CFBundleIdentifier"), value) && CFStringCompare(value, inBundleID, 0) == kCFCompareEqualTo)
        keep = true;
      if (inCreator && *inCreator != 0 && info->Get(CFSTR("FileCreator"), value) && UTGetOSTypeFromString(value) == *inCreator)
        keep = true;
    }
    if (!keep) Remove(i);
  }
}

void XProcessSerialNumberList::InsertUnique(const CFIndex& inIndex, const ProcessSerialNumber& inPSN, bool inUnique) {
  CFIndex index = inIndex;
  if (inUnique) {
    const CFIndex existing = IndexOf(inPSN);
    if (existing != kCFNotFound) {
      Remove(existing);
      if (existing < index) --index;
    }
  }
  Insert(index, inPSN);
}

void XProcessSerialNumberList::AppendUnique(const ProcessSerialNumber& inPSN, bool inUnique) {
  if (inUnique) {
    const CFIndex existing = IndexOf(inPSN);
    if (existing != kCFNotFound) Remove(existing);
  }
  Append(inPSN);
}

void XProcessSerialNumberList::SortByName(CFRange inRange) { Sort(inRange, CompareByProcessName); }

void XProcessSerialNumberList::SortByName() { Sort(CompareByProcessName); }

void XProcessSerialNumberList::OrderLike(const XProcessSerialNumberList& inOrder) {
  CFIndex position = 0;
  for (CFIndex k = 0; k < inOrder.GetCount(); ++k) {
    for (CFIndex j = position; j < GetCount(); ++j) {
      if (!IsSameProcess(Get(j), inOrder.Get(k))) continue;
      if (j != position) Exchange(position, j);
      ++position;
      break;
    }
  }
}

CFIndex XProcessSerialNumberList::IndexOfBundle(const FSRef& inBundle) {
  for (CFIndex i = 0; i < GetCount(); ++i) {
    FSRef bundle;
    if (GetProcessBundleLocation(&Get(i), &bundle) == noErr && FSCompareFSRefs(&bundle, &inBundle) == noErr) return i;
    if (GetProcessBundleRef(Get(i), &bundle) && FSCompareFSRefs(&bundle, &inBundle) == noErr) return i;
  }
  return kCFNotFound;
}

OSStatus XProcessSerialNumberList::SendProcessQuitAE(const ProcessSerialNumber* inPSN) {
  OSStatus theErr = inPSN ? RequestProcessQuit(inPSN) : OSStatus(paramErr);
  XAssertNoErr( theErr );
  return theErr;
}

bool XProcessSerialNumberList::IsSameProcess(const ProcessSerialNumber& inA, const ProcessSerialNumber& inB) {
  Boolean same = false;
  return SameProcess(&inA, &inB, &same) == noErr && same;
}

bool XProcessSerialNumberList::IsBackgroundOnly(const ProcessSerialNumber& inPSN) {
  ProcessInfoRec info = {};
  info.processInfoLength = sizeof info;
  return GetProcessInformation(&inPSN, &info) == noErr && (info.processMode & modeOnlyBackground) != 0;
}

CFComparisonResult XProcessSerialNumberList::CompareByProcessName(const ProcessSerialNumber* inA,
                                                                  const ProcessSerialNumber* inB) {
  CFCS nameA, nameB;
  if (CopyProcessName(inA, &nameA.GetRef()) != noErr) nameA.Adopt(NULL);
  if (CopyProcessName(inB, &nameB.GetRef()) != noErr) nameB.Adopt(NULL);
  if (nameA.IsValid() && nameB.IsValid())
    return CFStringCompare(nameA.Get(), nameB.Get(),
                           kCFCompareCaseInsensitive | kCFCompareLocalized | kCFCompareForcedOrdering);
  if (nameB.IsValid()) return kCFCompareGreaterThan;
  if (nameA.IsValid()) return kCFCompareLessThan;
  const CFComparisonResult high = CompareNumbers(inA->highLongOfPSN, inB->highLongOfPSN);
  return high != kCFCompareEqualTo ? high : CompareNumbers(inA->lowLongOfPSN, inB->lowLongOfPSN);
}

bool XProcessSerialNumberList::GetProcessBundleRef(const ProcessSerialNumber& inPSN, FSRef* outRef) {
  CFContainer<CFDictionaryRef> info(ProcessInformationCopyDictionary(&inPSN, kProcessDictionaryIncludeAllInformationMask));
  CFStringRef path;
  if (info.IsNull() || !info->Get(CFSTR("BundlePath"), path)) return false;
  CFContainer<CFURLRef> url(CreateURLWithFileSystemPath(path, kCFURLPOSIXPathStyle, true));
  return url.IsValid() && CFURLGetFSRef(url.Get(), outRef);
}
