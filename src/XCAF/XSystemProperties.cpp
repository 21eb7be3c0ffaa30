#include "XCAF/XSystemProperties.h"

#include <tuple>

namespace {

// Linux has no Mac OS X version to report. The system's code asks two things of it: whether it
// runs on 10.5 or later (the programs refuse to start otherwise) and whether the 10.6 services
// exist (force quit through the running-application class); the platform layer provides both.
// So every Linux system reports itself as Mac OS X 10.6.0, 0x1060 in the packed form.
constexpr SInt32 kReportedMajor = 10;
constexpr SInt32 kReportedMinor = 6;
constexpr SInt32 kReportedBugFix = 0;

}  // namespace

SInt32 XSystemProperties::mMajor = 0;
SInt32 XSystemProperties::mMinor = 0;
SInt32 XSystemProperties::mBugFix = 0;

void XSystemProperties::GetSystemVersion(SInt32& outMajor, SInt32& outMinor, SInt32& outBugFix) {
  if (mMajor == 0) {
    mMajor = kReportedMajor;
    mMinor = kReportedMinor;
    mBugFix = kReportedBugFix;
  }
  outMajor = mMajor;
  outMinor = mMinor;
  outBugFix = mBugFix;
}

bool XSystemProperties::IsSystemVersionBefore(SInt32 inMajor, SInt32 inMinor, SInt32 inBugFix) {
  SInt32 major, minor, bugFix;
  GetSystemVersion(major, minor, bugFix);
  return IsVersionBefore(major, minor, bugFix, inMajor, inMinor, inBugFix);
}

bool XSystemProperties::IsVersionBefore(SInt32 inMajor, SInt32 inMinor, SInt32 inBugFix, SInt32 inThanMajor,
                                        SInt32 inThanMinor, SInt32 inThanBugFix) {
  return std::tie(inMajor, inMinor, inBugFix) < std::tie(inThanMajor, inThanMinor, inThanBugFix);
}
