// Comparing and searching strings under the compare flags.
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "CoreFoundation/CFString.h"
#include "CoreFoundation/internal/CFStringInternal.h"
#include "CoreFoundation/internal/CFStringObject.h"
#include "CoreFoundation/internal/ICUTransform.h"

namespace qvcf {
namespace {

constexpr CFStringCompareFlags kFoldingFlags =
    kCFCompareCaseInsensitive | kCFCompareNonliteral | kCFCompareDiacriticInsensitive | kCFCompareWidthInsensitive;

CFComparisonResult Order(long difference) {
  return difference < 0 ? kCFCompareLessThan : (difference > 0 ? kCFCompareGreaterThan : kCFCompareEqualTo);
}

bool IsASCII(std::u16string_view text) {
  char16_t any = 0;
  for (char16_t unit : text) any |= unit;
  return any < 0x80;
}

inline char16_t LowerASCII(char16_t unit) { return unit >= 'A' && unit <= 'Z' ? unit + ('a' - 'A') : unit; }

// The value of a decimal digit, or -1.
inline int DigitValue(char16_t unit) {
  if (unit >= '0' && unit <= '9') return unit - '0';
  if (unit < 0x80) return -1;
  return u_charType(unit) == U_DECIMAL_DIGIT_NUMBER ? u_charDigitValue(unit) : -1;
}

// Code-unit order, optionally with runs of decimal digits ordered by their value ("file2" < "file10";
// leading zeros do not count, so "07" and "7" are equal here). Map folds each unit before comparing.
template <class Map>
CFComparisonResult CompareUnits(std::u16string_view a, std::u16string_view b, bool numerically, Map map) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (numerically) {
      const int digitA = DigitValue(a[i]);
      const int digitB = DigitValue(b[j]);
      if (digitA >= 0 && digitB >= 0) {
        size_t endA = i, endB = j;
        while (endA < a.size() && DigitValue(a[endA]) >= 0) ++endA;
        while (endB < b.size() && DigitValue(b[endB]) >= 0) ++endB;
        while (i + 1 < endA && DigitValue(a[i]) == 0) ++i;
        while (j + 1 < endB && DigitValue(b[j]) == 0) ++j;
        if (endA - i != endB - j) return Order(long(endA - i) - long(endB - j));
        for (; i < endA; ++i, ++j) {
          const int difference = DigitValue(a[i]) - DigitValue(b[j]);
          if (difference) return Order(difference);
        }
        continue;
      }
    }
    const char16_t unitA = map(a[i]);
    const char16_t unitB = map(b[j]);
    if (unitA != unitB) return Order(long(unitA) - long(unitB));
    ++i;
    ++j;
  }
  return Order(long(a.size() - i) - long(b.size() - j));
}

const auto kIdentity = [](char16_t unit) { return unit; };

// ---- Folding: the text as the flags see it, with a way back to the original positions ----

const UNormalizer2* NFD() {
  UErrorCode error = U_ZERO_ERROR;
  static const UNormalizer2* normalizer = unorm2_getNFDInstance(&error);
  return normalizer;
}

const UNormalizer2* NFKD() {
  UErrorCode error = U_ZERO_ERROR;
  static const UNormalizer2* normalizer = unorm2_getNFKDInstance(&error);
  return normalizer;
}

// The transform for TransformInPlace that normalizes with normalizer.
auto NormalizingWith(const UNormalizer2* normalizer) {
  return [normalizer](UChar* d, int32_t cap, const UChar* s, int32_t len, UErrorCode* e) {
    return unorm2_normalize(normalizer, s, len, d, cap, e);
  };
}

// Calls each(c, units) for every code point c of text, units being its UTF-16 form there.
template <class Each>
void ForEachCodePoint(std::u16string_view text, Each each) {
  for (size_t k = 0; k < text.size();) {
    const size_t at = k;
    UChar32 c;
    U16_NEXT(text.data(), k, text.size(), c);
    each(c, text.substr(at, k - at));
  }
}

struct Folded {
  std::u16string text;
  // For every unit of text and for its end: the original position of the segment it came from,
  // and whether a segment starts there. Matches may only begin and end on segment starts.
  std::vector<uint32_t> origin;
  std::vector<bool> boundary;
};

// Folds in for the flags' equivalences: width (compatibility forms of the half- and full-width
// block), canonical decomposition, removal of non-spacing marks, Unicode case folding.
// Segments are code points, or whole combining sequences when decomposing.
void Fold(std::u16string_view in, CFStringCompareFlags flags, Folded& out, bool withMap) {
  const bool caseless = flags & kCFCompareCaseInsensitive;
  const bool width = flags & kCFCompareWidthInsensitive;
  const bool diacritics = flags & kCFCompareDiacriticInsensitive;
  const bool decompose = flags & (kCFCompareNonliteral | kCFCompareDiacriticInsensitive | kCFCompareWidthInsensitive);
  const UNormalizer2* nfd = NFD();
  const UNormalizer2* nfkd = width ? NFKD() : nullptr;
  out.text.clear();
  out.text.reserve(in.size());
  if (withMap) {
    out.origin.clear();
    out.boundary.clear();
    out.origin.reserve(in.size() + 1);
    out.boundary.reserve(in.size() + 1);
  }
  std::u16string segment, scratch, piece;
  const size_t n = in.size();
  size_t i = 0;
  while (i < n) {
    const char16_t unit = in[i];
    // Below U+0300 every character starts a combining sequence, so ASCII followed by such is alone.
    if (unit < 0x80 && (!decompose || i + 1 >= n || in[i + 1] < 0x300)) {
      if (withMap) {
        out.origin.push_back(static_cast<uint32_t>(i));
        out.boundary.push_back(true);
      }
      out.text.push_back(caseless ? LowerASCII(unit) : unit);
      ++i;
      continue;
    }
    size_t end = i;
    UChar32 cp;
    U16_NEXT(in.data(), end, n, cp);
    if (decompose) {
      while (end < n) {
        size_t next = end;
        UChar32 following;
        U16_NEXT(in.data(), next, n, following);
        if (following < 0x300 || (nfd && unorm2_hasBoundaryBefore(nfd, following))) break;
        end = next;
      }
    }
    segment.assign(in.substr(i, end - i));
    if (nfkd) {
      std::u16string widened;
      ForEachCodePoint(segment, [&](UChar32 c, std::u16string_view units) {
        piece.assign(units);
        if (c == 0x3000 || (c >= 0xFF00 && c <= 0xFFEF)) TransformInPlace(piece, scratch, NormalizingWith(nfkd));
        widened += piece;
      });
      segment.swap(widened);
    }
    if (decompose && nfd) TransformInPlace(segment, scratch, NormalizingWith(nfd));
    if (diacritics) {
      std::u16string kept;
      ForEachCodePoint(segment, [&](UChar32 c, std::u16string_view units) {
        if (u_charType(c) != U_NON_SPACING_MARK) kept += units;
      });
      segment.swap(kept);
    }
    if (caseless) {
      TransformInPlace(segment, scratch, [](UChar* d, int32_t cap, const UChar* s, int32_t len, UErrorCode* e) {
        return u_strFoldCase(d, cap, s, len, U_FOLD_CASE_DEFAULT, e);
      });
    }
    if (withMap) {
      for (size_t k = 0; k < segment.size(); ++k) {
        out.origin.push_back(static_cast<uint32_t>(i));
        out.boundary.push_back(k == 0);
      }
    }
    out.text += segment;
    i = end;
  }
  if (withMap) {
    out.origin.push_back(static_cast<uint32_t>(n));
    out.boundary.push_back(true);
  }
}

std::u16string FoldedText(std::u16string_view in, CFStringCompareFlags flags) {
  Folded folded;
  Fold(in, flags, folded, false);
  return std::move(folded.text);
}

// ---- Localized comparison through ICU collators ----

// The collation locale of the user's environment, read once: LC_ALL, LC_COLLATE, then LANG.
std::string EnvironmentLocale() {
  for (const char* name : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string locale(value);
    const size_t cut = locale.find_first_of(".@");
    if (cut != std::string::npos) locale.erase(cut);
    if (locale == "C" || locale == "POSIX") return std::string();
    return locale;
  }
  return std::string();
}

enum class Strength { kPrimary, kSecondary, kTertiary };

// Collators are made once per option set and never changed afterwards, so that any thread may
// compare with them at the same time.
class Collators {
 public:
  static Collators& Shared() {
    static Collators* collators = new Collators;
    return *collators;
  }

  const UCollator* Get(Strength strength, bool caseLevel, bool numeric) {
    const size_t index = (static_cast<size_t>(strength) * 2 + caseLevel) * 2 + numeric;
    if (const UCollator* collator = mCache[index].load(std::memory_order_acquire)) return collator;
    std::lock_guard lock(mMutex);
    if (const UCollator* collator = mCache[index].load(std::memory_order_relaxed)) return collator;
    if (!mLocaleRead) {
      mLocale = EnvironmentLocale();
      mLocaleRead = true;
    }
    UErrorCode error = U_ZERO_ERROR;
    UCollator* collator = ucol_open(mLocale.c_str(), &error);
    if (U_FAILURE(error)) {
      error = U_ZERO_ERROR;
      collator = ucol_open("", &error);
      if (U_FAILURE(error)) return nullptr;
    }
    const UColAttributeValue strengths[] = {UCOL_PRIMARY, UCOL_SECONDARY, UCOL_TERTIARY};
    ucol_setStrength(collator, strengths[static_cast<size_t>(strength)]);
    ucol_setAttribute(collator, UCOL_CASE_LEVEL, caseLevel ? UCOL_ON : UCOL_OFF, &error);
    ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, numeric ? UCOL_ON : UCOL_OFF, &error);
    ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &error);
    mCache[index].store(collator, std::memory_order_release);
    mAll.push_back(collator);
    return collator;
  }

  // For tests that change the environment: the next comparison reads the locale again. Collators
  // already handed out stay alive.
  void Reset() {
    std::lock_guard lock(mMutex);
    mLocaleRead = false;
    for (auto& entry : mCache) entry.store(nullptr, std::memory_order_release);
  }

 private:
  std::mutex mMutex;
  std::array<std::atomic<const UCollator*>, 12> mCache{};
  std::vector<UCollator*> mAll;
  std::string mLocale;
  bool mLocaleRead = false;
};

CFComparisonResult Collate(const UCollator* collator, std::u16string_view a, std::u16string_view b) {
  return Order(ucol_strcoll(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                            static_cast<int32_t>(b.size())));
}

CFComparisonResult CompareNonLocalized(std::u16string_view a, std::u16string_view b, CFStringCompareFlags flags) {
  const bool numerically = flags & kCFCompareNumerically;
  if (!(flags & kFoldingFlags)) return CompareUnits(a, b, numerically, kIdentity);
  if (IsASCII(a) && IsASCII(b)) {
    // Width, decomposition and diacritics do not touch ASCII; only case does.
    if (!(flags & kCFCompareCaseInsensitive)) return CompareUnits(a, b, numerically, kIdentity);
    return CompareUnits(a, b, numerically, LowerASCII);
  }
  return CompareUnits(FoldedText(a, flags), FoldedText(b, flags), numerically, kIdentity);
}

CFComparisonResult CompareLocalized(std::u16string_view a, std::u16string_view b, CFStringCompareFlags flags,
                                    bool* available) {
  const bool caseless = flags & kCFCompareCaseInsensitive;
  const bool diacritics = flags & kCFCompareDiacriticInsensitive;
  const Strength strength = diacritics ? Strength::kPrimary : (caseless ? Strength::kSecondary : Strength::kTertiary);
  const UCollator* collator =
      Collators::Shared().Get(strength, diacritics && !caseless, flags & kCFCompareNumerically);
  *available = collator != nullptr;
  if (!collator) return kCFCompareEqualTo;
  if (flags & kCFCompareWidthInsensitive) {
    return Collate(collator, FoldedText(a, kCFCompareWidthInsensitive), FoldedText(b, kCFCompareWidthInsensitive));
  }
  return Collate(collator, a, b);
}

CFComparisonResult CompareText(std::u16string_view a, std::u16string_view b, CFStringCompareFlags flags) {
  const bool forced = flags & kCFCompareForcedOrdering;
  if (flags & kCFCompareLocalized) {
    bool available = false;
    CFComparisonResult result = CompareLocalized(a, b, flags, &available);
    if (available) {
      if (result != kCFCompareEqualTo || !forced || a == b) return result;
      // Equal under the flags but not the same text: the full (tertiary) collation decides, then the units.
      result = CompareLocalized(a, b, flags & kCFCompareNumerically, &available);
      return result != kCFCompareEqualTo ? result : CompareUnits(a, b, false, kIdentity);
    }
  }
  CFComparisonResult result = CompareNonLocalized(a, b, flags);
  if (result != kCFCompareEqualTo || !forced || a == b) return result;
  // Equal under the flags but not the same text: literal, case-sensitive order decides.
  result = CompareUnits(a, b, flags & kCFCompareNumerically, kIdentity);
  return result != kCFCompareEqualTo ? result : CompareUnits(a, b, false, kIdentity);
}

// ---- Searching ----

// The position of pattern in text (both as the flags fold them), or npos.
size_t FindASCIICaseless(std::u16string_view text, std::u16string_view pattern, bool backwards, bool anchored) {
  const size_t last = text.size() - pattern.size();
  auto matchesAt = [&](size_t at) {
    for (size_t k = 0; k < pattern.size(); ++k) {
      if (LowerASCII(text[at + k]) != LowerASCII(pattern[k])) return false;
    }
    return true;
  };
  if (anchored) {
    const size_t at = backwards ? last : 0;
    return matchesAt(at) ? at : std::u16string_view::npos;
  }
  if (backwards) {
    for (size_t at = last + 1; at-- > 0;) {
      if (matchesAt(at)) return at;
    }
  } else {
    for (size_t at = 0; at <= last; ++at) {
      if (matchesAt(at)) return at;
    }
  }
  return std::u16string_view::npos;
}

bool FindText(std::u16string_view text, std::u16string_view pattern, CFStringCompareFlags flags, CFRange* found) {
  if (pattern.empty() || text.empty()) return false;
  const bool backwards = flags & kCFCompareBackwards;
  const bool anchored = flags & kCFCompareAnchored;
  const bool asciiOnly = (flags & kFoldingFlags) && IsASCII(text) && IsASCII(pattern);
  // Width, decomposition and diacritics do not touch ASCII; only case does.
  if (!(flags & kFoldingFlags) || (asciiOnly && !(flags & kCFCompareCaseInsensitive))) {
    if (pattern.size() > text.size()) return false;
    size_t at;
    if (anchored) {
      at = backwards ? text.size() - pattern.size() : 0;
      if (text.substr(at, pattern.size()) != pattern) return false;
    } else {
      at = backwards ? text.rfind(pattern) : text.find(pattern);
      if (at == std::u16string_view::npos) return false;
    }
    *found = CFRange{static_cast<CFIndex>(at), static_cast<CFIndex>(pattern.size())};
    return true;
  }
  if (asciiOnly) {
    if (pattern.size() > text.size()) return false;
    const size_t at = FindASCIICaseless(text, pattern, backwards, anchored);
    if (at == std::u16string_view::npos) return false;
    *found = CFRange{static_cast<CFIndex>(at), static_cast<CFIndex>(pattern.size())};
    return true;
  }
  Folded folded;
  Fold(text, flags, folded, true);
  const std::u16string wanted = FoldedText(pattern, flags);
  const std::u16string_view haystack = folded.text;
  if (wanted.empty() || wanted.size() > haystack.size()) return false;
  const size_t m = wanted.size();
  auto aligned = [&](size_t at) { return folded.boundary[at] && folded.boundary[at + m]; };
  size_t at = std::u16string_view::npos;
  if (anchored) {
    const size_t candidate = backwards ? haystack.size() - m : 0;
    if (haystack.substr(candidate, m) == wanted && aligned(candidate)) at = candidate;
  } else if (backwards) {
    size_t from = haystack.size() - m;
    while (true) {
      const size_t candidate = haystack.rfind(wanted, from);
      if (candidate == std::u16string_view::npos) break;
      if (aligned(candidate)) {
        at = candidate;
        break;
      }
      if (candidate == 0) break;
      from = candidate - 1;
    }
  } else {
    size_t from = 0;
    while (true) {
      const size_t candidate = haystack.find(wanted, from);
      if (candidate == std::u16string_view::npos) break;
      if (aligned(candidate)) {
        at = candidate;
        break;
      }
      from = candidate + 1;
    }
  }
  if (at == std::u16string_view::npos) return false;
  const CFIndex start = folded.origin[at];
  *found = CFRange{start, static_cast<CFIndex>(folded.origin[at + m]) - start};
  return true;
}

}  // namespace

void ResetCollationLocale() { Collators::Shared().Reset(); }

}  // namespace qvcf

using qvcf::Characters;

CFComparisonResult CFStringCompare(CFStringRef theString1, CFStringRef theString2,
                                   CFStringCompareFlags compareOptions) {
  return qvcf::CompareText(Characters(theString1), Characters(theString2), compareOptions);
}

CFComparisonResult CFStringCompareWithOptions(CFStringRef theString1, CFStringRef theString2, CFRange rangeToCompare,
                                              CFStringCompareFlags compareOptions) {
  return CFStringCompareWithOptionsAndLocale(theString1, theString2, rangeToCompare, compareOptions, nullptr);
}

// The locale argument is not consulted: localized comparison follows the user's environment.
CFComparisonResult CFStringCompareWithOptionsAndLocale(CFStringRef theString1, CFStringRef theString2,
                                                       CFRange rangeToCompare, CFStringCompareFlags compareOptions,
                                                       CFLocaleRef) {
  const std::u16string_view text = Characters(theString1);
  const CFRange r = qvcf::ClampRange(rangeToCompare, static_cast<CFIndex>(text.size()));
  return qvcf::CompareText(text.substr(static_cast<size_t>(r.location), static_cast<size_t>(r.length)),
                           Characters(theString2), compareOptions);
}

CFRange CFStringFind(CFStringRef theString, CFStringRef stringToFind, CFStringCompareFlags compareOptions) {
  CFRange found;
  if (CFStringFindWithOptions(theString, stringToFind, CFRangeMake(0, CFStringGetLength(theString)), compareOptions,
                              &found)) {
    return found;
  }
  return CFRangeMake(kCFNotFound, 0);
}

Boolean CFStringFindWithOptions(CFStringRef theString, CFStringRef stringToFind, CFRange rangeToSearch,
                                CFStringCompareFlags searchOptions, CFRange* result) {
  const std::u16string_view text = Characters(theString);
  const CFRange r = qvcf::ClampRange(rangeToSearch, static_cast<CFIndex>(text.size()));
  CFRange found;
  if (!qvcf::FindText(text.substr(static_cast<size_t>(r.location), static_cast<size_t>(r.length)),
                      Characters(stringToFind), searchOptions, &found)) {
    return false;
  }
  if (result) *result = CFRangeMake(found.location + r.location, found.length);
  return true;
}

Boolean CFStringHasPrefix(CFStringRef theString, CFStringRef prefix) {
  const std::u16string_view wanted = Characters(prefix);
  return !wanted.empty() && Characters(theString).starts_with(wanted);
}

Boolean CFStringHasSuffix(CFStringRef theString, CFStringRef suffix) {
  const std::u16string_view wanted = Characters(suffix);
  return !wanted.empty() && Characters(theString).ends_with(wanted);
}
