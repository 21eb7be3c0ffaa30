#include "XCAF/CSClipboardDomain.h"

#include "CFMethods/CFFunctions.h"
#include "CFMethods/XAssert.h"

namespace {

CSClipboardDomain* gDomain = nullptr;

const void* RetainClipboardCopy(CFAllocatorRef, const void* inValue) {
  return new CSClipboardDataSet(*static_cast<const CSClipboardDataSet*>(inValue));
}

void ReleaseClipboard(CFAllocatorRef, const void* inValue) {
  delete static_cast<const CSClipboardDataSet*>(inValue);
}

// No equality or description: IndexOf compares pointers.
const CFArrayCallBacks kClipArrayCallBacks = {0, RetainClipboardCopy, ReleaseClipboard, NULL, NULL};

}  // namespace

CSClipboardDomain::CSClipboardDomain() : mClipArray(&kClipArrayCallBacks, kCFAllocatorDefault), mPrevious(gDomain) {
  gDomain = this;
  Reset();
  AddObserver(CFSTR("ZX_LoadClipData"));
}

CSClipboardDomain::~CSClipboardDomain() {
  RemoveAllObservers();
  mClipArray.RemoveAllValues();
  if (gDomain == this) gDomain = mPrevious;
}

CSClipboardDomain* CSClipboardDomain::GetDomain() { return gDomain; }

CFIndex CSClipboardDomain::GetCount() const { return mClipArray.GetCount(); }

CSClipboardDataSet* CSClipboardDomain::GetAt(CFIndex inIndex) { return mClipArray.GetValueAtIndex(inIndex); }

CFIndex CSClipboardDomain::IndexOf(const CSClipboardDataSet* inDataSet) {
  for (CFIndex i = 0; i < GetCount(); ++i)
    if (GetAt(i) == inDataSet) return i;
  return -1;
}

void CSClipboardDomain::Append(const CSClipboardDataSet& inDataSet, CFStringRef inSource) {
  mClipArray.AppendValue(const_cast<CSClipboardDataSet*>(&inDataSet));
  if (inSource) NoteChanged(inSource);
}

void CSClipboardDomain::RemoveAt(CFIndex inIndex) { mClipArray.RemoveValueAtIndex(inIndex); }

void CSClipboardDomain::NoteChanged(CFStringRef) {}

void CSClipboardDomain::Reset() {
  mClipArray.RemoveAllValues();
  CFCS name(CopyLocalizedString(CFSTR("DefaultClipboardName")));
  CSClipboardDataSet* created = new CSClipboardDataSet(name.Get(), true, NULL);
  Append(*created, CFSTR("DefaultCreate"));
  delete created;
}

CSClipboardDataSet* CSClipboardDomain::FindByName(CFStringRef inName) {
  if (!inName) return NULL;
  for (CFIndex i = 0; i < GetCount(); ++i)
    if (GetAt(i)->GetName()->IsEqual(inName)) return GetAt(i);
  return NULL;
}

CSClipboardDataSet* CSClipboardDomain::FindByUID(CFStringRef inUID) {
  if (!inUID) return NULL;
  for (CFIndex i = 0; i < GetCount(); ++i)
    if (GetAt(i)->GetUID()->IsEqual(inUID)) return GetAt(i);
  return NULL;
}

CFStringRef CSClipboardDomain::CopyNameOfUID(CFStringRef inUID) {
  CSClipboardDataSet* clipboard = gDomain ? gDomain->FindByUID(inUID) : NULL;
  return clipboard ? clipboard->CopyName() : NULL;
}

CFStringRef CSClipboardDomain::CopyDisplayNameOfUID(CFStringRef inUID) {
  if (CFStringRef name = CopyNameOfUID(inUID)) return name;
  return CopyLocalizedString(CFSTR("DefaultClipboardName"));
}

bool CSClipboardDomain::ResolveClipboardReference(CFContainer<CFStringRef>& ioUID, CFContainer<CFStringRef>& ioName) {
  if (ioUID.IsNull() || CFStringGetLength(ioUID.Get()) == 0) ioUID.Adopt(CreateUUIDString());
  CSClipboardDomain* domain = gDomain;
  if (CSClipboardDataSet* clipboard = domain ? domain->FindByUID(ioUID.Get()) : NULL) {
    ioName.Adopt(clipboard->CopyName());
    return false;
  }
  ioName.Adopt(CopyLocalizedString(CFSTR("DefaultClipboardName")));
  if (CSClipboardDataSet* fallback = domain ? domain->FindByName(ioName.Get()) : NULL)
    ioUID.Adopt(fallback->CopyUID());
  return true;
}

bool CSClipboardDomain::ReadClipboardReference(CFDictionaryRef inDictionary, CFContainer<CFStringRef>& outUID,
                                               CFContainer<CFStringRef>& outName) {
  CFStringRef uid = NULL;
  CFStringRef name = NULL;
  if (inDictionary) {
    inDictionary->Get(CFSTR("Name"), uid);
    inDictionary->Get(CFSTR("RedundandDisplayName"), name);
  }
  outUID.Adopt(uid ? CFStringCreateCopy(kCFAllocatorDefault, uid) : NULL);
  outName.Adopt(name ? CFStringCreateCopy(kCFAllocatorDefault, name) : NULL);
  return ResolveClipboardReference(outUID, outName);
}

void CSClipboardDomain::HandleNotification(CFStringRef inName, CFDictionaryRef inUserInfo) {
  if (!inName || !inName->IsEqual(CFSTR("ZX_LoadClipData"))) {
    XNotificationCenter::HandleNotification(inName, inUserInfo);
    return;
  }
  bool engine = true;
  const bool hasEngine = inUserInfo && CFGetTypeID(inUserInfo) == CFDictionaryGetTypeID() &&
                         inUserInfo->Get(CFSTR("Engine"), engine);
  if (!hasEngine) XAssert(false);
  if (hasEngine && !engine) {
    Reset();
    PostNotification(CFSTR("ZX_ClipDataLoaded"), inUserInfo, true);
  }
  PostNotification(CFSTR("ZX_ClipDataChanged"), inUserInfo, true);
}
