#include "Macros/MMacroGroup.h"

#include <vector>

#include "CFMethods/CFFunctions.h"
#include "Macros/MMacro.h"
#include "Carbon/OSTypes.h"
#include "CFMethods/XAssert.h"

namespace {

const CFStringRef kUntitledGroupKey = CFSTR("zxUntitledMacroGroup");

}  // namespace

MMacroGroup::MMacroGroup() : mIsActive(true), mMacros(false) {}

MMacroGroup::~MMacroGroup() { DeleteAllMacros(); }

CFStringRef MMacroGroup::GetName() const {
  CFStringRef name = mName.IsValid() && CFStringGetLength(mName.Get()) > 0 ? mName.CopyRef() : CopyLocalizedString(kUntitledGroupKey);
  XAssert( name );
  return name;
}

void MMacroGroup::SetName(CFStringRef inName) { SetOwnName(mName, inName, kUntitledGroupKey); }

XIcon MMacroGroup::GetIcon() const { return XIcon(kSystemIconsCreator, MakeOSType("fldr")); }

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
