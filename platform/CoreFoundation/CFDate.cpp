#include "CoreFoundation/CFDate.h"

#include <cmath>
#include <ctime>

#include "CoreFoundation/RunLoop.h"
#include "CoreFoundation/internal/CFRuntime.h"
#include "CoreFoundation/internal/CFStringInternal.h"

const CFTimeInterval kCFAbsoluteTimeIntervalSince1970 = 978307200.0;
const CFTimeInterval kCFAbsoluteTimeIntervalSince1904 = 3061152000.0;

namespace qvcf {
namespace {

class Date final : public Object {
 public:
  explicit Date(CFAbsoluteTime at) : Object(kTypeIDDate), mAt(at) {}
  bool Equal(const Object& other) const override { return static_cast<const Date&>(other).mAt == mAt; }
  CFHashCode Hash() const override { return static_cast<CFHashCode>(static_cast<SInt64>(mAt)); }
  CFStringRef CopyDescription() const override {
    time_t t = static_cast<time_t>(std::floor(mAt + kCFAbsoluteTimeIntervalSince1970));
    struct tm tm;
    gmtime_r(&t, &tm);
    char text[64];
    strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S +0000", &tm);
    return CreateStringFromUTF8(text);
  }
  const CFAbsoluteTime mAt;
};

// The process's local zone, as the C library sees it.
class TimeZone final : public Object {
 public:
  explicit TimeZone(bool local) : Object(kTypeIDTimeZone), mLocal(local) { MakeImmortal(); }
  CFStringRef CopyDescription() const override { return CreateStringFromUTF8(mLocal ? "Local" : "GMT"); }
  double SecondsFromGMT(CFAbsoluteTime at) const {
    if (!mLocal) return 0;
    time_t t = static_cast<time_t>(std::floor(at + kCFAbsoluteTimeIntervalSince1970));
    struct tm tm;
    localtime_r(&t, &tm);
    return static_cast<double>(tm.tm_gmtoff);
  }
  const bool mLocal;
};

TimeZone gLocalZone(true);

double OffsetOf(CFTimeZoneRef tz, CFAbsoluteTime at) {
  return tz ? As<TimeZone>(tz)->SecondsFromGMT(at) : 0.0;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's civil algorithms).
SInt64 DaysFromCivil(SInt64 y, unsigned m, unsigned d) {
  y -= m <= 2;
  const SInt64 era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<SInt64>(doe) - 719468;
}

void CivilFromDays(SInt64 z, SInt64* y, unsigned* m, unsigned* d) {
  z += 719468;
  const SInt64 era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = static_cast<SInt64>(yoe) + era * 400 + (*m <= 2);
}

bool IsLeap(SInt64 y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(SInt64 y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Local wall-clock seconds since 1970 for a Gregorian date, before the zone is applied.
double WallSeconds(const CFGregorianDate& g) {
  return static_cast<double>(DaysFromCivil(g.year, g.month, g.day)) * 86400.0 + g.hour * 3600.0 + g.minute * 60.0 +
         g.second;
}

CFAbsoluteTime FromWall(double wall, CFTimeZoneRef tz) {
  double at = wall - kCFAbsoluteTimeIntervalSince1970;
  // The offset depends on the instant; two rounds settle it across a change of daylight time.
  double offset = OffsetOf(tz, at);
  offset = OffsetOf(tz, at - offset);
  return at - offset;
}

}  // namespace
}  // namespace qvcf

CFAbsoluteTime CFAbsoluteTimeGetCurrent() { return qvcf::RunLoopNow(); }

CFTypeID CFDateGetTypeID() { return qvcf::kTypeIDDate; }
CFDateRef CFDateCreate(CFAllocatorRef, CFAbsoluteTime at) { return qvcf::ToRef<CFDateRef>(new qvcf::Date(at)); }
CFAbsoluteTime CFDateGetAbsoluteTime(CFDateRef theDate) { return qvcf::As<qvcf::Date>(theDate)->mAt; }
CFTimeInterval CFDateGetTimeIntervalSinceDate(CFDateRef theDate, CFDateRef otherDate) {
  return CFDateGetAbsoluteTime(theDate) - CFDateGetAbsoluteTime(otherDate);
}
CFComparisonResult CFDateCompare(CFDateRef theDate, CFDateRef otherDate, void*) {
  double a = CFDateGetAbsoluteTime(theDate), b = CFDateGetAbsoluteTime(otherDate);
  return a < b ? kCFCompareLessThan : (a > b ? kCFCompareGreaterThan : kCFCompareEqualTo);
}

CFTypeID CFTimeZoneGetTypeID() { return qvcf::kTypeIDTimeZone; }
CFTimeZoneRef CFTimeZoneCopySystem() { return qvcf::ToRef<CFTimeZoneRef>(&qvcf::gLocalZone); }
CFTimeZoneRef CFTimeZoneCopyDefault() { return CFTimeZoneCopySystem(); }
CFTimeInterval CFTimeZoneGetSecondsFromGMT(CFTimeZoneRef tz, CFAbsoluteTime at) { return qvcf::OffsetOf(tz, at); }

Boolean CFGregorianDateIsValid(CFGregorianDate g, CFOptionFlags unitFlags) {
  if ((unitFlags & kCFGregorianUnitsMonths) && (g.month < 1 || g.month > 12)) return false;
  if ((unitFlags & kCFGregorianUnitsDays) &&
      (g.day < 1 || g.day > 31 || (g.month >= 1 && g.month <= 12 && g.day > qvcf::DaysInMonth(g.year, g.month))))
    return false;
  if ((unitFlags & kCFGregorianUnitsHours) && (g.hour < 0 || g.hour > 23)) return false;
  if ((unitFlags & kCFGregorianUnitsMinutes) && (g.minute < 0 || g.minute > 59)) return false;
  if ((unitFlags & kCFGregorianUnitsSeconds) && (g.second < 0 || g.second >= 60)) return false;
  return true;
}

CFAbsoluteTime CFGregorianDateGetAbsoluteTime(CFGregorianDate gdate, CFTimeZoneRef tz) {
  return qvcf::FromWall(qvcf::WallSeconds(gdate), tz);
}

CFGregorianDate CFAbsoluteTimeGetGregorianDate(CFAbsoluteTime at, CFTimeZoneRef tz) {
  double wall = at + kCFAbsoluteTimeIntervalSince1970 + qvcf::OffsetOf(tz, at);
  double days = std::floor(wall / 86400.0);
  double rest = wall - days * 86400.0;
  SInt64 y;
  unsigned m, d;
  qvcf::CivilFromDays(static_cast<SInt64>(days), &y, &m, &d);
  CFGregorianDate g;
  g.year = static_cast<SInt32>(y);
  g.month = static_cast<SInt8>(m);
  g.day = static_cast<SInt8>(d);
  g.hour = static_cast<SInt8>(rest / 3600.0);
  g.minute = static_cast<SInt8>((rest - g.hour * 3600.0) / 60.0);
  g.second = rest - g.hour * 3600.0 - g.minute * 60.0;
  return g;
}

CFAbsoluteTime CFAbsoluteTimeAddGregorianUnits(CFAbsoluteTime at, CFTimeZoneRef tz, CFGregorianUnits units) {
  CFGregorianDate g = CFAbsoluteTimeGetGregorianDate(at, tz);
  SInt64 months = static_cast<SInt64>(g.year) * 12 + (g.month - 1) + units.years * 12LL + units.months;
  SInt64 year = months >= 0 ? months / 12 : (months - 11) / 12;
  int month = static_cast<int>(months - year * 12) + 1;
  int day = std::min<int>(g.day, qvcf::DaysInMonth(year, month));
  // Years, months and days move the calendar date (the wall-clock time stays); the rest is elapsed time.
  double wall = static_cast<double>(qvcf::DaysFromCivil(year, month, day) + units.days) * 86400.0 + g.hour * 3600.0 +
                g.minute * 60.0 + g.second;
  CFAbsoluteTime moved = qvcf::FromWall(wall, tz);
  return moved + units.hours * 3600.0 + units.minutes * 60.0 + units.seconds;
}

SInt32 CFAbsoluteTimeGetDayOfWeek(CFAbsoluteTime at, CFTimeZoneRef tz) {
  double wall = at + kCFAbsoluteTimeIntervalSince1970 + qvcf::OffsetOf(tz, at);
  SInt64 days = static_cast<SInt64>(std::floor(wall / 86400.0));
  // 1970-01-01 was a Thursday (4).
  SInt64 dow = ((days % 7) + 7 + 3) % 7;  // 0 = Monday
  return static_cast<SInt32>(dow + 1);
}

SInt32 CFAbsoluteTimeGetDayOfYear(CFAbsoluteTime at, CFTimeZoneRef tz) {
  CFGregorianDate g = CFAbsoluteTimeGetGregorianDate(at, tz);
  return static_cast<SInt32>(qvcf::DaysFromCivil(g.year, g.month, g.day) - qvcf::DaysFromCivil(g.year, 1, 1) + 1);
}
