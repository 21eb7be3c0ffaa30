// The applications a macro group is for: all of them, only the listed ones, or all but the
// listed ones. The group's triggers are watched only while the front application matches.
#pragma once

#include "XCAF/XApplicationList.h"

class MMacroAppTarget {
 public:
  enum : SInt32 { kAllApplications = 0, kOnlyListed = 1, kAllButListed = 2, kInvalid = 3 };

  MMacroAppTarget() : mTargeting(kAllApplications) {}
  MMacroAppTarget(const MMacroAppTarget& inOther) = default;
  MMacroAppTarget& operator=(const MMacroAppTarget& inOther);
  virtual ~MMacroAppTarget() = default;

  // The lists count only for the two targetings that have one.
  bool operator==(const MMacroAppTarget& inOther) const;
  bool operator!=(const MMacroAppTarget& inOther) const { return !(*this == inOther); }

  // Whether the group is for the front application. The invalid targeting matches nothing and
  // is logged.
  bool Matches(const XApplicationIdentifier& inFrontApplication) const;
  void Clear();

  SInt32 mTargeting;
  XApplicationList mTargetingApps;
};
