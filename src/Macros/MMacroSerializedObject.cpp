#include "Macros/MMacroSerializedObject.h"

#include <map>

#include "CFMethods/CFFunctions.h"
#include "CFMethods/XAssert.h"

namespace {

UInt32 gNextSerial = 1;

struct ExactLess {
  bool operator()(const CFCS& inA, const CFCS& inB) const {
    return CFStringCompare(inA.Get(), inB.Get(), 0) == kCFCompareLessThan;
  }
};

// The UIDs of live objects, each with the number of objects holding it. The count keeps a UID
// in use for as long as any holder lives, should two objects ever share one.
std::map<CFCS, unsigned, ExactLess>& UIDsInUse() {
  static auto* sUIDs = new std::map<CFCS, unsigned, ExactLess>;
  return *sUIDs;
}

void AddUID(CFStringRef inUID) {
  ++UIDsInUse()[CFCS(CFStringCreateCopy(kCFAllocatorDefault, inUID))];
}

void RemoveUID(CFStringRef inUID) {
  auto& uids = UIDsInUse();
  CFCS key(CFStringCreateCopy(kCFAllocatorDefault, inUID));
  auto found = uids.find(key);
  if (found == uids.end()) return;
  if (--found->second == 0) uids.erase(found);
}

bool MatchIgnoringCase(CFStringRef inMine, CFStringRef inMatch) {
  return inMine && CFStringCompare(inMine, inMatch, kCFCompareCaseInsensitive) == kCFCompareEqualTo;
}

}  // namespace

MMacroSerializedObject::MMacroSerializedObject() : mSerial(gNextSerial++) { NewUID(); }

MMacroSerializedObject::~MMacroSerializedObject() {
  if (mUID.IsValid()) RemoveUID(mUID.Get());
}

bool MMacroSerializedObject::UIDInUse(CFStringRef inUID) {
  return inUID && UIDsInUse().count(CFCS(CFStringCreateCopy(kCFAllocatorDefault, inUID))) != 0;
}

CFStringRef MMacroSerializedObject::GetUID() const { return mUID.CopyRef(); }

CFStringRef MMacroSerializedObject::GetUIDNS() const { return static_cast<CFStringRef>(AutoreleaseCFObject(GetUID())); }

void MMacroSerializedObject::NewUID() {
  CFCS uid(CreateUUIDString());
  SetUID(uid.Get());
}

void MMacroSerializedObject::SetUID(CFStringRef inUID) {
  XConsoleAssert(inUID != NULL);
  if (mUID.IsValid()) RemoveUID(mUID.Get());
  mUID.Adopt(NULL);
  if (!inUID) return;
  // Sharing is logged and then allowed: a quick macro takes the UID its action names, and
  // the counting above keeps the UID in use until its last holder goes.
  XAssert( !UIDInUse( inUID ) );
  mUID.Adopt(CFStringCreateCopy(kCFAllocatorDefault, inUID));
  AddUID(inUID);
}

void MMacroSerializedObject::SetOwnName(CFCS& ioOwnName, CFStringRef inName, CFStringRef inUntitledKey) {
  ioOwnName.Adopt(NULL);
  if (!inName || CFStringGetLength(inName) == 0) return;
  CFCS shown(GetName());
  CFCS untitled(CopyLocalizedString(inUntitledKey));
  for (CFStringRef taken : {shown.Get(), untitled.Get()})
    if (taken && CFStringCompare(inName, taken, 0) == kCFCompareEqualTo) return;
  ioOwnName.Adopt(CFStringCreateCopy(kCFAllocatorDefault, inName));
}

bool MMacroSerializedObject::MatchName(CFStringRef inMatch) const {
  XAssert( inMatch );
  if (!inMatch) return false;
  CFCS name(GetName());
  return MatchIgnoringCase(name.Get(), inMatch);
}

bool MMacroSerializedObject::MatchUID(CFStringRef inMatch) const {
  XAssert( inMatch );
  if (!inMatch) return false;
  return MatchIgnoringCase(mUID.Get(), inMatch);
}

bool MMacroSerializedObject::Match(CFStringRef inMatch) const { return MatchName(inMatch) || MatchUID(inMatch); }
