#include "Macros/MMacroGroup.h"

#include <vector>

#include "CFMethods/CFFunctions.h"
#include "Macros/MMacro.h"
#include "XCAF/XAssert.h"

namespace {

CFStringRef CopyUntitledName() { return CopyLocalizedString(CFSTR("zxUntitledMacroGroup")); }

}  // namespace

MMacroGroup::MMacroGroup() : mIsActive(true), mMacros(false) {}

MMacroGroup::~MMacroGroup() { DeleteAllMacros(); }

CFStringRef MMacroGroup::GetName() const {
  CFStringRef name = mName.IsValid() && CFStringGetLength(mName.Get()) > 0 ? mName.CopyRef() : CopyUntitledName();
  XAssert( name );
  return name;
}

void MMacroGroup::SetName(CFStringRef inName) {
  mName.Adopt(NULL);
  if (!inName || CFStringGetLength(inName) == 0) return;
  CFCS current(GetName());
  CFCS untitled(CopyUntitledName());
  if (CFStringCompare(inName, current.Get(), 0) == kCFCompareEqualTo ||
      CFStringCompare(inName, untitled.Get(), 0) == kCFCompareEqualTo)
    return;
  mName.Adopt(CFStringCreateCopy(kCFAllocatorDefault, inName));
}

void MMacroGroup::AddMacro(MMacro* inMacro) {
  inMacro->SetGroup(this);
  mMacros.Add(inMacro->GetSerial(), inMacro);
}

void MMacroGroup::RemoveMacro(MMacro* inMacro) {
  inMacro->SetGroup(NULL);
  mMacros.mMap.erase(inMacro->GetSerial());
}

MMacro* MMacroGroup::GetMacroBySerial(UInt32 inSerial) const {
  MMacro* macro = NULL;
  return mMacros.Get(inSerial, &macro) ? macro : NULL;
}

void MMacroGroup::DeleteAllMacros() {
  std::vector<MMacro*> macros;
  mMacros.GetValues(macros);
  mMacros.mMap.clear();
  for (MMacro* macro : macros) delete macro;
}
