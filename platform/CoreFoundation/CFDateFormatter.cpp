#include "CoreFoundation/CFDateFormatter.h"

#include <unicode/udat.h>

#include <string>

#include "CoreFoundation/CFDate.h"
#include "CoreFoundation/internal/CFStringInternal.h"

namespace {

UDateFormatStyle IcuStyle(CFDateFormatterStyle inStyle) {
  switch (inStyle) {
    case kCFDateFormatterShortStyle:
      return UDAT_SHORT;
    case kCFDateFormatterMediumStyle:
      return UDAT_MEDIUM;
    case kCFDateFormatterLongStyle:
      return UDAT_LONG;
    case kCFDateFormatterFullStyle:
      return UDAT_FULL;
    default:
      return UDAT_NONE;
  }
}

// ICU counts milliseconds from 1970.
UDate IcuDate(CFAbsoluteTime inTime) { return (inTime + kCFAbsoluteTimeIntervalSince1970) * 1000.0; }

// NULL locale and zone: the process's own, from the environment.
CFStringRef Format(UDateFormatStyle inTimeStyle, UDateFormatStyle inDateStyle, const std::u16string* inPattern,
                   CFAbsoluteTime inTime) {
  UErrorCode status = U_ZERO_ERROR;
  const UChar* pattern = inPattern ? reinterpret_cast<const UChar*>(inPattern->data()) : nullptr;
  const int32_t patternLength = inPattern ? static_cast<int32_t>(inPattern->size()) : -1;
  UDateFormat* format = udat_open(inTimeStyle, inDateStyle, nullptr, nullptr, -1, pattern, patternLength, &status);
  if (U_FAILURE(status) || !format) return qvcf::CreateStringFromUTF8("");
  std::u16string text(64, u'\0');
  status = U_ZERO_ERROR;
  int32_t length = udat_format(format, IcuDate(inTime), reinterpret_cast<UChar*>(text.data()),
                               static_cast<int32_t>(text.size()), nullptr, &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    text.assign(static_cast<size_t>(length) + 1, u'\0');
    status = U_ZERO_ERROR;
    length = udat_format(format, IcuDate(inTime), reinterpret_cast<UChar*>(text.data()),
                         static_cast<int32_t>(text.size()), nullptr, &status);
  }
  udat_close(format);
  if (U_FAILURE(status)) return qvcf::CreateStringFromUTF8("");
  text.resize(static_cast<size_t>(length));
  return qvcf::CreateStringFromUTF16(std::move(text));
}

}  // namespace

namespace qvcf {

CFStringRef CreateDateStringWithStyles(CFAbsoluteTime inTime, CFDateFormatterStyle inDateStyle,
                                       CFDateFormatterStyle inTimeStyle) {
  const UDateFormatStyle date = IcuStyle(inDateStyle), time = IcuStyle(inTimeStyle);
  if (date == UDAT_NONE && time == UDAT_NONE) return CreateStringFromUTF8("");
  return Format(time, date, nullptr, inTime);
}

CFStringRef CreateDateStringWithPattern(CFAbsoluteTime inTime, CFStringRef inPattern) {
  std::u16string pattern(Characters(inPattern));
  return Format(UDAT_PATTERN, UDAT_PATTERN, &pattern, inTime);
}

}  // namespace qvcf
