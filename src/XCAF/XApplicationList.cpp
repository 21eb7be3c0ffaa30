#include "XCAF/XApplicationList.h"

#include "CFMethods/CFContainer.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XException.h"

XApplicationList::XApplicationList() : XDataArray<XApplicationIdentifier>(kCFAllocatorDefault) {}

XApplicationList::XApplicationList(const XApplicationList& inOther) : XDataArray<XApplicationIdentifier>(inOther) {}

XApplicationList& XApplicationList::operator=(const XApplicationList& inOther) {
  XDataArray<XApplicationIdentifier>::operator=(inOther);
  return *this;
}

XApplicationList::~XApplicationList() { RemoveAll(); }

void XApplicationList::SortByName(CFRange inRange) { Sort(inRange, XApplicationIdentifier::CompareByName); }

void XApplicationList::SortByName() { Sort(XApplicationIdentifier::CompareByName); }

void XApplicationList::AddUnique(const XApplicationIdentifier& inApplication) {
  if (IndexOf(inApplication) == kCFNotFound) Append(inApplication);
}

void XApplicationList::SetFromCFArray(CFArrayRef apps) {
  if (!(apps && apps->IsCorrectTypeID())) {
    XAssert( apps && apps->IsCorrectTypeID() );
    return;
  }
  RemoveAll();
  const CFIndex count = apps->GetCount();
  for (CFIndex i = 0; i < count; ++i) {
    try {
      XApplicationIdentifier application(static_cast<CFDictionaryRef>(apps->GetValueAtIndex(i)));
      // A dictionary with neither a bundle identifier nor a file that can be found names no
      // application: as an entry it would equal every other such entry.
      if (application.IsInitialized())
        Append(application);
      else
        XLog("always", CFSTR("XApplicationList::SetFromCFArray skips element %ld: it names no application"),
             static_cast<long>(i));
    } catch (const XException& e) {
      CFCS message(e.CopyMessage());
      XLog("always", CFSTR("XApplicationList::SetFromCFArray skips element %ld: %@"), static_cast<long>(i),
           message.Get());
    }
  }
}

CFArrayRef XApplicationList::CreateCFArray() const {
  CFMutableArrayRef array = CFArrayCreateMutable(kCFAllocatorDefault, GetCount(), &kCFTypeArrayCallBacks);
  for (CFIndex i = 0; i < GetCount(); ++i) {
    try {
      CFContainer<CFMutableDictionaryRef> dictionary(Get(i).CreateDictionary());
      array->AppendValue(dictionary.Get());
    } catch (const XException& e) {
      CFCS message(e.CopyMessage());
      XLog("always", CFSTR("XApplicationList::CreateCFArray leaves out entry %ld: %@"), static_cast<long>(i),
           message.Get());
    }
  }
  return array;
}

CFIndex XApplicationList::IndexOfProcess(const ProcessSerialNumber& inPSN) {
  return IndexOf(XApplicationIdentifier(inPSN));
}
