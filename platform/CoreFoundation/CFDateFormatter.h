// Dates and times as the user reads them: the styles of the current locale, or an ICU date
// pattern, in the local time zone.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"

typedef CFIndex CFDateFormatterStyle;
enum : CFDateFormatterStyle {
  kCFDateFormatterNoStyle = 0,
  kCFDateFormatterShortStyle = 1,
  kCFDateFormatterMediumStyle = 2,
  kCFDateFormatterLongStyle = 3,
  kCFDateFormatterFullStyle = 4,
};

namespace qvcf {

// New strings the caller releases; the empty string when ICU cannot format.
// The date part in the date style and the time part in the time style (none leaves it out).
CFStringRef CreateDateStringWithStyles(CFAbsoluteTime inTime, CFDateFormatterStyle inDateStyle,
                                       CFDateFormatterStyle inTimeStyle);
// The instant in an ICU date-format pattern ("yyyy-MM-dd HH:mm").
CFStringRef CreateDateStringWithPattern(CFAbsoluteTime inTime, CFStringRef inPattern);

}  // namespace qvcf
