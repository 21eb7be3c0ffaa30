// The running system's version, for the start-up check and the choice between code paths.
#pragma once

#include "CoreFoundation/CFBase.h"

class XSystemProperties {
 public:
  // Read once, then kept for the run.
  static void GetSystemVersion(SInt32& outMajor, SInt32& outMinor, SInt32& outBugFix);
  // True when the running version is lower than the one given.
  static bool IsSystemVersionBefore(SInt32 inMajor, SInt32 inMinor, SInt32 inBugFix);
  // Major, then minor, then bug-fix: the first that differs decides; equal versions are not before.
  static bool IsVersionBefore(SInt32 inMajor, SInt32 inMinor, SInt32 inBugFix, SInt32 inThanMajor,
                              SInt32 inThanMinor, SInt32 inThanBugFix);

 private:
  static SInt32 mMajor;
  static SInt32 mMinor;
  static SInt32 mBugFix;
};
