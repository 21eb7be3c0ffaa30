#include "CoreFoundation/CFBase.h"

#include <cstdio>

#include "CoreFoundation/CFString.h"
#include "CoreFoundation/internal/CFRuntime.h"
#include "CoreFoundation/internal/CFStringInternal.h"

namespace qvcf {

CFStringRef Object::CopyDescription() const {
  char text[64];
  std::snprintf(text, sizeof text, "<CFType %p [%lu]>", static_cast<const void*>(this), TypeID());
  return CreateStringFromUTF8(text);
}

const void* RetainObjectCallBack(CFAllocatorRef, const void* value) { return CFRetain(value); }

void ReleaseObjectCallBack(CFAllocatorRef, const void* value) { CFRelease(value); }

CFStringRef DescribeCollectionValue(const void* value, CFStringRef (*describe)(const void* value)) {
  if (describe) {
    if (CFStringRef description = describe(value)) return description;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%p", value);
  return CreateStringFromUTF8(text);
}

namespace {
class Null final : public Object {
 public:
  Null() : Object(kTypeIDNull) { MakeImmortal(); }
  CFStringRef CopyDescription() const override { return CreateStringFromUTF8("<null>"); }
};
}  // namespace

}  // namespace qvcf

static qvcf::Null gNull;
const CFNullRef kCFNull = qvcf::ToRef<CFNullRef>(&gNull);

CFTypeID CFNullGetTypeID() { return qvcf::kTypeIDNull; }

CFTypeRef CFRetain(CFTypeRef cf) {
  if (cf) qvcf::FromRef(cf)->Retain();
  return cf;
}

void CFRelease(CFTypeRef cf) {
  if (cf) qvcf::FromRef(cf)->Release();
}

CFIndex CFGetRetainCount(CFTypeRef cf) { return cf ? qvcf::FromRef(cf)->RetainCount() : 0; }

CFTypeID CFGetTypeID(CFTypeRef cf) { return cf ? qvcf::FromRef(cf)->TypeID() : 0; }

Boolean CFEqual(CFTypeRef cf1, CFTypeRef cf2) {
  if (cf1 == cf2) return true;
  if (!cf1 || !cf2) return false;
  const qvcf::Object* a = qvcf::FromRef(cf1);
  const qvcf::Object* b = qvcf::FromRef(cf2);
  if (a->TypeID() != b->TypeID()) return false;
  return a->Equal(*b);
}

CFHashCode CFHash(CFTypeRef cf) { return cf ? qvcf::FromRef(cf)->Hash() : 0; }

CFStringRef CFCopyDescription(CFTypeRef cf) {
  if (!cf) return qvcf::CreateStringFromUTF8("(null)");
  return qvcf::FromRef(cf)->CopyDescription();
}

CFStringRef CFCopyTypeIDDescription(CFTypeID typeID) {
  const char* name = "CFType";
  switch (typeID) {
    case qvcf::kTypeIDNull: name = "CFNull"; break;
    case qvcf::kTypeIDString: name = "CFString"; break;
    case qvcf::kTypeIDDictionary: name = "CFDictionary"; break;
    case qvcf::kTypeIDArray: name = "CFArray"; break;
    case qvcf::kTypeIDData: name = "CFData"; break;
    case qvcf::kTypeIDBoolean: name = "CFBoolean"; break;
    case qvcf::kTypeIDNumber: name = "CFNumber"; break;
    case qvcf::kTypeIDURL: name = "CFURL"; break;
    case qvcf::kTypeIDBundle: name = "CFBundle"; break;
    case qvcf::kTypeIDUUID: name = "CFUUID"; break;
    case qvcf::kTypeIDTimeZone: name = "CFTimeZone"; break;
    case qvcf::kTypeIDDate: name = "CFDate"; break;
    case qvcf::kTypeIDLocale: name = "CFLocale"; break;
  }
  return qvcf::CreateStringFromUTF8(name);
}
