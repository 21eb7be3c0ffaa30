#include "XCAF/XRegularExpression.h"

#include <unicode/uregex.h>

#include <vector>

namespace XRegularExpression {

namespace {

std::vector<UChar> Units(CFStringRef inString) {
  const CFIndex length = inString ? CFStringGetLength(inString) : 0;
  std::vector<UChar> units(size_t(length) + 1, 0);
  if (length > 0) CFStringGetCharacters(inString, CFRangeMake(0, length), reinterpret_cast<UniChar*>(units.data()));
  return units;
}

// A compiled pattern with its subject; closed on destruction.
class Matcher {
 public:
  Matcher(CFStringRef inPattern, CFStringRef inText) : mPattern(Units(inPattern)), mText(Units(inText)) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parse;
    mRegex = uregex_open(mPattern.data(), int32_t(mPattern.size() - 1), 0, &parse, &status);
    if (U_FAILURE(status)) {
      if (mRegex) uregex_close(mRegex);
      mRegex = nullptr;
      return;
    }
    uregex_setText(mRegex, mText.data(), int32_t(mText.size() - 1), &status);
    if (U_FAILURE(status)) {
      uregex_close(mRegex);
      mRegex = nullptr;
    }
  }
  ~Matcher() {
    if (mRegex) uregex_close(mRegex);
  }
  Matcher(const Matcher&) = delete;
  Matcher& operator=(const Matcher&) = delete;

  URegularExpression* Get() const { return mRegex; }

 private:
  std::vector<UChar> mPattern;
  std::vector<UChar> mText;
  URegularExpression* mRegex = nullptr;
};

}  // namespace

bool Find(CFStringRef inPattern, CFStringRef inText, bool* outValid) {
  Matcher matcher(inPattern, inText);
  if (outValid) *outValid = matcher.Get() != nullptr;
  if (!matcher.Get()) return false;
  UErrorCode status = U_ZERO_ERROR;
  const bool found = uregex_find(matcher.Get(), 0, &status);
  return U_SUCCESS(status) && found;
}

CFRange FindFirst(CFStringRef inPattern, CFStringRef inText) {
  Matcher matcher(inPattern, inText);
  if (!matcher.Get()) return CFRangeMake(kCFNotFound, 0);
  UErrorCode status = U_ZERO_ERROR;
  if (!uregex_find(matcher.Get(), 0, &status) || U_FAILURE(status)) return CFRangeMake(kCFNotFound, 0);
  const int32_t start = uregex_start(matcher.Get(), 0, &status);
  const int32_t end = uregex_end(matcher.Get(), 0, &status);
  if (U_FAILURE(status)) return CFRangeMake(kCFNotFound, 0);
  return CFRangeMake(start, end - start);
}

CFStringRef CreateReplacingAll(CFStringRef inPattern, CFStringRef inText, CFStringRef inTemplate) {
  Matcher matcher(inPattern, inText);
  if (!matcher.Get()) return NULL;
  std::vector<UChar> replacement = Units(inTemplate);
  UErrorCode status = U_ZERO_ERROR;
  const int32_t needed = uregex_replaceAll(matcher.Get(), replacement.data(), int32_t(replacement.size() - 1), nullptr,
                                           0, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return NULL;
  std::vector<UChar> result(size_t(needed) + 1, 0);
  status = U_ZERO_ERROR;
  uregex_reset(matcher.Get(), 0, &status);
  uregex_replaceAll(matcher.Get(), replacement.data(), int32_t(replacement.size() - 1), result.data(),
                    int32_t(result.size()), &status);
  if (U_FAILURE(status)) return NULL;
  return CFStringCreateWithCharacters(kCFAllocatorDefault, reinterpret_cast<const UniChar*>(result.data()), needed);
}

}  // namespace XRegularExpression
