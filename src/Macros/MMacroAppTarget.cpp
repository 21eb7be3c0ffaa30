#include "Macros/MMacroAppTarget.h"

#include "CFMethods/XAssert.h"

namespace {

bool Lists(const XApplicationList& inList, const XApplicationIdentifier& inApplication) {
  for (CFIndex i = 0; i < inList.GetCount(); ++i)
    if (inList[i] == inApplication) return true;
  return false;
}

}  // namespace

MMacroAppTarget& MMacroAppTarget::operator=(const MMacroAppTarget& inOther) {
  if (this != &inOther) {
    mTargeting = inOther.mTargeting;
    mTargetingApps = inOther.mTargetingApps;
  }
  return *this;
}

bool MMacroAppTarget::operator==(const MMacroAppTarget& inOther) const {
  if (mTargeting != inOther.mTargeting) return false;
  if (mTargeting == kAllApplications || mTargeting == kInvalid) return true;
  if (mTargetingApps.GetCount() != inOther.mTargetingApps.GetCount()) return false;
  for (CFIndex i = 0; i < mTargetingApps.GetCount(); ++i)
    if (!(mTargetingApps[i] == inOther.mTargetingApps[i])) return false;
  return true;
}

bool MMacroAppTarget::Matches(const XApplicationIdentifier& inFrontApplication) const {
  switch (mTargeting) {
    case kAllApplications: return true;
    case kOnlyListed: return Lists(mTargetingApps, inFrontApplication);
    case kAllButListed: return !Lists(mTargetingApps, inFrontApplication);
    case kInvalid: XAssert( false ); return false;
    default: return false;
  }
}

void MMacroAppTarget::Clear() {
  mTargeting = kAllApplications;
  mTargetingApps.RemoveAll();
}
