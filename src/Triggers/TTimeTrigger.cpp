#include "Triggers/TTimeTrigger.h"

#include <cmath>

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "Carbon/OSTypes.h"
#include "CoreFoundation/CFDate.h"
#include "Defines/ZXIconRegistry.h"
#include "Triggers/TTimeTriggerManager.h"
#include "Utility/NSStringExtensions.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XException.h"

namespace {

const CFStringRef kExecuteTypeNames[] = {CFSTR("Login"), CFSTR("Time"), CFSTR("While"), NULL};

constexpr SInt8 kDefaultHour = 8;
constexpr SInt8 kDefaultMinutes = 30;
constexpr SInt8 kDefaultFinishHour = 17;
constexpr SInt8 kDefaultFinishMinutes = 30;
constexpr SInt32 kDefaultRepeatTime = 60;
constexpr double kSecondsPerDay = 86400.0;
// A fire exactly at its time arms for the next occurrence, not for the same instant.
constexpr double kPastNow = 0.1;
// Days looked at before a time counts as never coming: a week and one day, so that a time
// that cannot be had on one day (a gap of daylight-saving time) still finds the next week's.
constexpr int kDaysToLook = 15;

UInt16 DayBit(SInt32 inDayOfWeek) { return static_cast<UInt16>(1u << (inDayOfWeek - 1)); }

// Out of range counts as missing, as a non-number does.
SInt8 ReadClockNumber(CFDictionaryRef inDictionary, CFStringRef inKey, SInt32 inMax, SInt8 inDefault) {
  SInt32 value = 0;
  if (!inDictionary->Get(inKey, value) || value < 0 || value > inMax) return inDefault;
  return static_cast<SInt8>(value);
}

// The first chosen day, today or later, whose hour:minute lies after inNow (today's only when
// its time of day is still to come); -1.0 when no day of the next fortnight gives one.
double NextTimeOnValidDay(CFAbsoluteTime inNow, CFTimeZoneRef inZone, UInt16 inDays, SInt8 inHour, SInt8 inMinute) {
  if (inDays == 0) {
    XAssert( inDays != 0 );
    return -1.0;
  }
  const CFGregorianDate today = CFAbsoluteTimeGetGregorianDate(inNow, inZone);
  CFGregorianDate at = today;
  at.hour = inHour;
  at.minute = inMinute;
  at.second = 0;
  const double nowOfDay = today.hour * 3600.0 + today.minute * 60.0 + today.second + kPastNow;
  SInt32 day = CFAbsoluteTimeGetDayOfWeek(inNow, inZone);
  int offset = 0;
  auto nextDay = [&] {
    ++offset;
    day = day == 7 ? 1 : day + 1;
  };
  if (nowOfDay > inHour * 3600.0 + inMinute * 60.0) nextDay();
  // Days are counted from midnight, which every day has; the time of day is then set on the
  // calendar date, so that daylight-saving changes keep the wall-clock time.
  CFGregorianDate midnight = today;
  midnight.hour = 0;
  midnight.minute = 0;
  midnight.second = 0;
  const CFAbsoluteTime todayStart = CFGregorianDateGetAbsoluteTime(midnight, inZone);
  for (; offset < kDaysToLook; nextDay()) {
    if (!(inDays & DayBit(day))) continue;
    CFGregorianUnits units = {0, 0, offset, 0, 0, 0.0};
    CFGregorianDate date = CFAbsoluteTimeGetGregorianDate(CFAbsoluteTimeAddGregorianUnits(todayStart, inZone, units), inZone);
    date.hour = at.hour;
    date.minute = at.minute;
    date.second = 0;
    const double candidate = CFGregorianDateGetAbsoluteTime(date, inZone);
    // Not in the future: the wall-clock time does not exist that day, or the clock moved.
    if (candidate > inNow) return candidate;
  }
  return -1.0;
}

CFStringRef CopyDayName(int inIndex) {
  static const CFStringRef kDayKeys[] = {CFSTR("tTimeTrigger_Monday"),   CFSTR("tTimeTrigger_Tuesday"),
                                         CFSTR("tTimeTrigger_Wednesday"), CFSTR("tTimeTrigger_Thursday"),
                                         CFSTR("tTimeTrigger_Friday"),   CFSTR("tTimeTrigger_Saturday"),
                                         CFSTR("tTimeTrigger_Sunday")};
  return CopyLocalizedString(kDayKeys[inIndex]);
}

CFStringRef CopyDaysText(UInt16 inDays) {
  if (inDays == TTimeTrigger::kEveryDay) return CopyLocalizedString(CFSTR("tTimeTrigger_EveryDay"));
  if (inDays == TTimeTrigger::kWeekends) return CopyLocalizedString(CFSTR("tTimeTrigger_Weekends"));
  if (inDays == 0) return CopyLocalizedString(CFSTR("tTimeTrigger_NoDays"));
  static const int kRuns[][2] = {{0, 2}, {0, 3}, {0, 4}, {1, 3}, {1, 4}, {2, 4}};
  for (const auto& run : kRuns) {
    UInt16 mask = 0;
    for (int d = run[0]; d <= run[1]; ++d) mask |= static_cast<UInt16>(1u << d);
    if (mask != inDays) continue;
    CFCS format(CopyLocalizedString(CFSTR("tTimeTrigger_WeekdayRange")));
    CFCS first(CopyDayName(run[0])), last(CopyDayName(run[1]));
    return CreateStringWithFormat(format.Get(), first.Get(), last.Get());
  }
  CFCS separator(CopyLocalizedString(CFSTR("tTimeTrigger_DaySep")));
  CFContainer<CFMutableStringRef> names(CFStringCreateMutable(NULL, 0));
  for (int d = 0; d < 7; ++d) {
    if (!(inDays & (1u << d))) continue;
    if (CFStringGetLength(names.Get()) > 0) CFStringAppend(names.Get(), separator.Get());
    CFCS name(CopyDayName(d));
    CFStringAppend(names.Get(), name.Get());
  }
  CFCS format(CopyLocalizedString(CFSTR("tTimeTrigger_CertainDaysFormat")));
  return CreateStringWithFormat(format.Get(), names.Get());
}

}  // namespace

TTimeTrigger::TTimeTrigger(const TTriggerFactory& inFactory, ExecuteType inExecuteType)
    : TBaseTrigger(inFactory),
      mExecuteType(inExecuteType),
      mHour(kDefaultHour),
      mMinutes(kDefaultMinutes),
      mFinishHour(kDefaultFinishHour),
      mFinishMinutes(kDefaultFinishMinutes),
      mRepeatTime(kDefaultRepeatTime),
      mWhichDays(kEveryDay),
      mTimer(NULL) {}

TTimeTrigger::TTimeTrigger(const TTimeTrigger& inOther)
    : TBaseTrigger(inOther),
      mExecuteType(inOther.mExecuteType),
      mHour(inOther.mHour),
      mMinutes(inOther.mMinutes),
      mFinishHour(inOther.mFinishHour),
      mFinishMinutes(inOther.mFinishMinutes),
      mRepeatTime(inOther.mRepeatTime),
      mWhichDays(inOther.mWhichDays),
      mTimer(NULL) {}

TTimeTrigger::~TTimeTrigger() { Unregister(); }

void TTimeTrigger::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  outDictionary->SetValue(CFSTR("ExecuteType"), kExecuteTypeNames[mExecuteType >= Login && mExecuteType <= While ? mExecuteType : Time]);
  outDictionary->SetValue(CFSTR("TimeHour"), static_cast<SInt64>(mHour));
  outDictionary->SetValue(CFSTR("TimeMinutes"), static_cast<SInt64>(mMinutes));
  outDictionary->SetValue(CFSTR("TimeFinishHour"), static_cast<SInt64>(mFinishHour));
  outDictionary->SetValue(CFSTR("TimeFinishMinutes"), static_cast<SInt64>(mFinishMinutes));
  outDictionary->SetValue(CFSTR("Repeat"), mExecuteType == While);
  outDictionary->SetValue(CFSTR("RepeatTime"), static_cast<SInt64>(mRepeatTime));
  outDictionary->SetValue(CFSTR("WhichDays"), static_cast<SInt64>(mWhichDays));
}

void TTimeTrigger::LoadFromDictionary(CFDictionaryRef inDictionary) {
  const int executeType = inDictionary->Get(CFSTR("ExecuteType"), kExecuteTypeNames, -1);
  XThrowIfNot(executeType >= 0);
  mExecuteType = static_cast<ExecuteType>(executeType);
  mHour = ReadClockNumber(inDictionary, CFSTR("TimeHour"), 23, kDefaultHour);
  mMinutes = ReadClockNumber(inDictionary, CFSTR("TimeMinutes"), 59, kDefaultMinutes);
  mFinishHour = ReadClockNumber(inDictionary, CFSTR("TimeFinishHour"), 23, kDefaultFinishHour);
  mFinishMinutes = ReadClockNumber(inDictionary, CFSTR("TimeFinishMinutes"), 59, kDefaultFinishMinutes);
  bool repeat = false;
  inDictionary->Get(CFSTR("Repeat"), repeat, false);
  if (repeat) mExecuteType = While;
  SInt32 repeatTime = kDefaultRepeatTime;
  mRepeatTime = inDictionary->Get(CFSTR("RepeatTime"), repeatTime) ? repeatTime : kDefaultRepeatTime;
  SInt32 days = kEveryDay;
  if (!inDictionary->Get(CFSTR("WhichDays"), days) || days < 0 || days > 65535) days = kEveryDay;
  mWhichDays = static_cast<UInt16>(days) & kEveryDay;
  if (mExecuteType == While && mRepeatTime <= 0) mRepeatTime = kDefaultRepeatTime;
}

double TTimeTrigger::GetSecondsUntilNextFire() const {
  const CFAbsoluteTime now = CFAbsoluteTimeGetCurrent();
  const double next = GetNextFireTime(now);
  return next < 0 ? -1.0 : next - now;
}

double TTimeTrigger::GetNextFireTime(CFAbsoluteTime inNow) const {
  if (mExecuteType == Login || mWhichDays == 0) return -1.0;
  CFTimeZoneRef zone = CFTimeZoneCopySystem();
  if (mExecuteType == While) {
    const CFGregorianDate today = CFAbsoluteTimeGetGregorianDate(inNow, zone);
    if (mWhichDays & DayBit(CFAbsoluteTimeGetDayOfWeek(inNow, zone))) {
      const double start = mHour * 3600.0 + mMinutes * 60.0;
      const double finish = mFinishHour * 3600.0 + mFinishMinutes * 60.0;
      const double now = today.hour * 3600.0 + today.minute * 60.0 + today.second + kPastNow;
      const double repeat = mRepeatTime > 0 ? mRepeatTime : kDefaultRepeatTime;
      double r = -1.0;
      if (start <= finish) {
        if (start <= now && now < finish) {
          r = start + repeat * std::ceil((now - start) / repeat);
          if (r > finish) r = -1.0;
        }
      } else if (now >= start) {
        r = start + repeat * std::ceil((now - start) / repeat);
        if (r - kSecondsPerDay > finish) r = -1.0;
      } else if (now <= finish) {
        r = start + repeat * std::ceil((now + kSecondsPerDay - start) / repeat) - kSecondsPerDay;
        if (r > finish) r = -1.0;
      }
      if (r >= 0) {
        CFGregorianDate midnight = today;
        midnight.hour = 0;
        midnight.minute = 0;
        midnight.second = 0;
        const double next = CFGregorianDateGetAbsoluteTime(midnight, zone) + r;
        if (next > inNow) return next;
      }
    }
  }
  return NextTimeOnValidDay(inNow, zone, mWhichDays, mHour, mMinutes);
}

int TTimeTrigger::Compare(const TBaseTrigger* inOther) const {
  const auto* pTrigger = dynamic_cast<const TTimeTrigger*>(inOther);
  if (!pTrigger) {
    XAssert( pTrigger );
    return 0;
  }
  CFCS mine(GetShortDescription()), theirs(pTrigger->GetShortDescription());
  const CFComparisonResult byText = CFStringCompare(
      mine.Get(), theirs.Get(),
      kCFCompareCaseInsensitive | kCFCompareLocalized | kCFCompareNumerically | kCFCompareForcedOrdering);
  if (byText != kCFCompareEqualTo) return byText < 0 ? -1 : 1;
  if (int order = CompareValues(mExecuteType, pTrigger->mExecuteType)) return order;
  if (mExecuteType == Login) return 0;
  if (int order = CompareValues(mHour, pTrigger->mHour)) return order;
  if (int order = CompareValues(mMinutes, pTrigger->mMinutes)) return order;
  if (mExecuteType == While) {
    if (int order = CompareValues(mFinishHour, pTrigger->mFinishHour)) return order;
    if (int order = CompareValues(mFinishMinutes, pTrigger->mFinishMinutes)) return order;
    if (int order = CompareValues(mRepeatTime, pTrigger->mRepeatTime)) return order;
  }
  return CompareValues(mWhichDays, pTrigger->mWhichDays);
}

CFStringRef TTimeTrigger::GetTitle() const {
  static const CFStringRef kTitleKeys[] = {CFSTR("tLoginTriggerTitle"), CFSTR("tTimeTriggerTitle"),
                                           CFSTR("tWhileLoggedInTriggerTitle")};
  return CopyLocalizedString(kTitleKeys[mExecuteType >= Login && mExecuteType <= While ? mExecuteType : Time]);
}

CFStringRef TTimeTrigger::GetShortDescription() const {
  if (mExecuteType == Login) return CopyLocalizedString(CFSTR("tTimeTrigger_Login"));
  if (mExecuteType == While) return NSStringZXExtension::stringWithTimeInSeconds(mRepeatTime > 0 ? static_cast<unsigned>(mRepeatTime) : 0);
  CFCS format(CopyLocalizedString(CFSTR("tTimeTrigger_TimeFormat")));
  return CreateStringWithFormat(format.Get(), static_cast<int>(mHour), static_cast<int>(mMinutes));
}

CFStringRef TTimeTrigger::GetDescription() const {
  if (mExecuteType == Login) return CopyLocalizedString(CFSTR("tTimeTrigger_LoginDescription"));
  CFCS days(CopyDaysText(mWhichDays));
  CFCS shortText(GetShortDescription());
  if (mExecuteType == Time) {
    CFCS format(CopyLocalizedString(CFSTR("tTimeTrigger_ExecuteAyDescFormat")));
    return CreateStringWithFormat(format.Get(), shortText.Get(), days.Get());
  }
  CFCS rangeFormat(CopyLocalizedString(CFSTR("tTimeTrigger_TimeBetweenFormat")));
  CFCS range(CreateStringWithFormat(rangeFormat.Get(), static_cast<int>(mHour), static_cast<int>(mMinutes),
                                    static_cast<int>(mFinishHour), static_cast<int>(mFinishMinutes)));
  CFCS format(CopyLocalizedString(CFSTR("tTimeTrigger_WhileLoggedInDescFormat")));
  return CreateStringWithFormat(format.Get(), shortText.Get(), range.Get(), days.Get());
}

TTimeTriggerFactory::TTimeTriggerFactory() : TTriggerFactory(XIconSignature(kZXIconCreator, MakeOSType("CLOK"))) {}

TBaseTrigger* TTimeTriggerFactory::CreateTrigger() const { return new TTimeTrigger(*this, TTimeTrigger::Time); }

TBaseTriggerTypeManager* TTimeTriggerFactory::CreateManager() const { return new TTimeTriggerManager(); }

TTimeTrigger* TTimeTriggerFactory::CreateLoginTrigger() {
  return new TTimeTrigger(TTriggerFactory(kTrigger_Time), TTimeTrigger::Login);
}
