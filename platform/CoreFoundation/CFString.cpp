// The string object: creation, access, change, the constant strings, numbers and case.
#include "CoreFoundation/CFString.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

#include "CoreFoundation/CFArray.h"
#include "CoreFoundation/internal/CFStringInternal.h"
#include "CoreFoundation/internal/CFStringObject.h"
#include "CoreFoundation/internal/ICUTransform.h"

namespace qvcf {

bool String::Equal(const Object& other) const { return View() == static_cast<const String&>(other).View(); }

CFHashCode String::Hash() const { return std::hash<std::u16string_view>{}(View()); }

CFStringRef String::CopyDescription() const {
  if (!mMutable) {
    Retain();
    return ToRef<CFStringRef>(this);
  }
  return NewInlineString(View());
}

std::u16string_view Characters(CFStringRef string) {
  const String* object = StringObject(string);
  return object ? object->View() : std::u16string_view();
}

CFStringRef CreateStringFromUTF16(std::u16string&& units) {
  return ToRef<CFStringRef>(new String(std::move(units), false));
}

CFMutableStringRef CreateMutableStringFromUTF16(std::u16string&& units) {
  return ToRef<CFMutableStringRef>(new String(std::move(units), true));
}

namespace {

// Constant strings by their UTF-8 text. Never destroyed: constants may be asked for during
// static destruction, and their objects must outlive every user.
struct ConstantTable {
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::shared_mutex mutex;
  std::unordered_map<std::string, CFStringRef, Hash, std::equal_to<>> strings;
};

ConstantTable& Constants() {
  static ConstantTable* table = new ConstantTable;
  return *table;
}

bool IsWhitespace(char16_t unit) {
  if (unit < 0x80) return unit == ' ' || (unit >= '\t' && unit <= '\r');
  return u_isUWhiteSpace(unit);
}

enum class CaseMapping { kUpper, kLower, kTitle };

void MapCase(CFMutableStringRef theString, CaseMapping mapping) {
  String* string = MutableStringObject(theString);
  if (!string || string->mUnits.empty()) return;
  std::u16string scratch;
  // The root locale: the mapping does not depend on the user's language.
  TransformInPlace(string->mUnits, scratch,
                   [mapping](UChar* d, int32_t cap, const UChar* s, int32_t len, UErrorCode* e) {
                     switch (mapping) {
                       case CaseMapping::kUpper: return u_strToUpper(d, cap, s, len, "", e);
                       case CaseMapping::kLower: return u_strToLower(d, cap, s, len, "", e);
                       case CaseMapping::kTitle: break;
                     }
                     return u_strToTitle(d, cap, s, len, nullptr, "", e);
                   });
}

// The ASCII text of a leading number, after leading white space.
std::string_view LeadingNumberText(std::u16string_view units, bool allowFraction, char* buffer, size_t size) {
  size_t i = 0;
  while (i < units.size() && IsWhitespace(units[i])) ++i;
  size_t n = 0;
  auto isDigit = [&](size_t at) { return at < units.size() && units[at] >= '0' && units[at] <= '9'; };
  auto put = [&](char16_t unit) {
    if (n < size) buffer[n++] = static_cast<char>(unit);
  };
  if (i < units.size() && (units[i] == '+' || units[i] == '-')) put(units[i++]);
  bool digits = false;
  while (isDigit(i)) {
    put(units[i++]);
    digits = true;
  }
  if (allowFraction) {
    if (i < units.size() && units[i] == '.') {
      put(units[i++]);
      while (isDigit(i)) {
        put(units[i++]);
        digits = true;
      }
    }
    if (digits && i < units.size() && (units[i] == 'e' || units[i] == 'E')) {
      size_t j = i + 1;
      if (j < units.size() && (units[j] == '+' || units[j] == '-')) ++j;
      if (isDigit(j)) {
        while (i < j) put(units[i++]);
        while (isDigit(i)) put(units[i++]);
      }
    }
  }
  if (!digits) return {};
  return std::string_view(buffer, n);
}

}  // namespace
}  // namespace qvcf

using qvcf::Characters;
using qvcf::MutableStringObject;
using qvcf::String;
using qvcf::StringObject;

CFTypeID CFStringGetTypeID() { return qvcf::kTypeIDString; }

CFStringRef __CFStringMakeConstantString(const char* cStr) {
  if (!cStr) cStr = "";
  const std::string_view text(cStr);
  qvcf::ConstantTable& table = qvcf::Constants();
  {
    std::shared_lock lock(table.mutex);
    auto found = table.strings.find(text);
    if (found != table.strings.end()) return found->second;
  }
  std::unique_lock lock(table.mutex);
  auto found = table.strings.find(text);
  if (found != table.strings.end()) return found->second;
  CFStringRef string = qvcf::CreateStringFromUTF8(text);
  qvcf::FromRef(string)->MakeImmortal();
  table.strings.emplace(std::string(text), string);
  return string;
}

// Creation.

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* chars, CFIndex numChars) {
  if (numChars < 0 || (!chars && numChars > 0)) return nullptr;
  return qvcf::NewInlineString(
      std::u16string_view(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(numChars)));
}

CFStringRef CFStringCreateWithSubstring(CFAllocatorRef, CFStringRef str, CFRange range) {
  const String* string = StringObject(str);
  if (!string) return nullptr;
  const std::u16string_view units = string->View();
  const CFRange r = qvcf::ClampRange(range, static_cast<CFIndex>(units.size()));
  if (!string->mMutable && r.location == 0 && r.length == static_cast<CFIndex>(units.size())) {
    string->Retain();
    return str;
  }
  return qvcf::NewInlineString(units.substr(static_cast<size_t>(r.location), static_cast<size_t>(r.length)));
}

CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef theString) {
  const String* string = StringObject(theString);
  if (!string) return nullptr;
  if (!string->mMutable) {
    string->Retain();
    return theString;
  }
  return qvcf::NewInlineString(string->View());
}

CFMutableStringRef CFStringCreateMutable(CFAllocatorRef, CFIndex maxLength) {
  // The length limit is taken as a capacity hint, never as a limit that drops text.
  std::u16string units;
  if (maxLength > 0 && maxLength <= 4096) units.reserve(static_cast<size_t>(maxLength));
  return qvcf::CreateMutableStringFromUTF16(std::move(units));
}

CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef, CFIndex, CFStringRef theString) {
  return qvcf::CreateMutableStringFromUTF16(std::u16string(Characters(theString)));
}

CFArrayRef CFStringCreateArrayBySeparatingStrings(CFAllocatorRef, CFStringRef theString,
                                                  CFStringRef separatorString) {
  const String* string = StringObject(theString);
  if (!string) return nullptr;
  const std::u16string_view text = string->View();
  const std::u16string_view separator = Characters(separatorString);
  CFMutableArrayRef array = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  if (separator.empty() || text.find(separator) == std::u16string_view::npos) {
    CFStringRef copy = CFStringCreateCopy(kCFAllocatorDefault, theString);
    CFArrayAppendValue(array, copy);
    CFRelease(copy);
    return array;
  }
  size_t start = 0;
  while (true) {
    const size_t found = text.find(separator, start);
    const size_t end = found == std::u16string_view::npos ? text.size() : found;
    CFStringRef piece = qvcf::NewInlineString(text.substr(start, end - start));
    CFArrayAppendValue(array, piece);
    CFRelease(piece);
    if (found == std::u16string_view::npos) break;
    start = found + separator.size();
  }
  return array;
}

CFStringRef CFStringCreateByCombiningStrings(CFAllocatorRef, CFArrayRef theArray, CFStringRef separatorString) {
  const CFIndex count = theArray ? CFArrayGetCount(theArray) : 0;
  const std::u16string_view separator = Characters(separatorString);
  if (count == 1) {
    const void* only = CFArrayGetValueAtIndex(theArray, 0);
    if (StringObject(only)) return CFStringCreateCopy(kCFAllocatorDefault, static_cast<CFStringRef>(only));
  }
  std::u16string result;
  for (CFIndex i = 0; i < count; ++i) {
    if (i > 0) result.append(separator);
    const void* value = CFArrayGetValueAtIndex(theArray, i);
    if (StringObject(value)) {
      result.append(Characters(static_cast<CFStringRef>(value)));
    } else {
      // Not a string: its description stands in for it.
      CFStringRef description = CFCopyDescription(value);
      result.append(Characters(description));
      CFRelease(description);
    }
  }
  return qvcf::CreateStringFromUTF16(std::move(result));
}

// Access.

CFIndex CFStringGetLength(CFStringRef theString) { return static_cast<CFIndex>(Characters(theString).size()); }

UniChar CFStringGetCharacterAtIndex(CFStringRef theString, CFIndex idx) {
  const std::u16string_view units = Characters(theString);
  if (idx < 0 || static_cast<size_t>(idx) >= units.size()) return 0;
  return units[static_cast<size_t>(idx)];
}

void CFStringGetCharacters(CFStringRef theString, CFRange range, UniChar* buffer) {
  if (!buffer) return;
  const std::u16string_view units = Characters(theString);
  const CFRange r = qvcf::ClampRange(range, static_cast<CFIndex>(units.size()));
  if (r.length > 0) std::memcpy(buffer, units.data() + r.location, static_cast<size_t>(r.length) * sizeof(UniChar));
}

const char* CFStringGetCStringPtr(CFStringRef, CFStringEncoding) { return nullptr; }

const UniChar* CFStringGetCharactersPtr(CFStringRef theString) {
  const String* string = StringObject(theString);
  return string ? reinterpret_cast<const UniChar*>(string->View().data()) : nullptr;
}

SInt32 CFStringGetIntValue(CFStringRef str) {
  char buffer[64];
  const std::string_view text = qvcf::LeadingNumberText(Characters(str), false, buffer, sizeof buffer);
  if (text.empty()) return 0;
  const bool negative = text[0] == '-';
  size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  // The text may have been cut at the buffer's size; its digits alone already overflow then.
  long long value = 0;
  for (; i < text.size(); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<SInt32>(value);
}

double CFStringGetDoubleValue(CFStringRef str) {
  char buffer[512];
  const std::string_view text = qvcf::LeadingNumberText(Characters(str), true, buffer, sizeof buffer - 1);
  if (text.empty()) return 0.0;
  buffer[text.size()] = '\0';
  return strtod_l(buffer, nullptr, qvcf::CLocale());
}

// Changing a mutable string.

namespace {

void ReplaceUnits(CFMutableStringRef theString, CFRange range, std::u16string_view replacement) {
  String* string = MutableStringObject(theString);
  if (!string) return;
  const CFRange r = qvcf::ClampRange(range, static_cast<CFIndex>(string->mUnits.size()));
  string->mUnits.replace(static_cast<size_t>(r.location), static_cast<size_t>(r.length), replacement.data(),
                         replacement.size());
}

// The replacement text, copied when it is the changed string itself.
void ReplaceWithString(CFMutableStringRef theString, CFRange range, CFStringRef replacement) {
  if (static_cast<const void*>(theString) == static_cast<const void*>(replacement)) {
    const std::u16string copy(Characters(replacement));
    ReplaceUnits(theString, range, copy);
  } else {
    ReplaceUnits(theString, range, Characters(replacement));
  }
}

}  // namespace

void CFStringAppend(CFMutableStringRef theString, CFStringRef appendedString) {
  ReplaceWithString(theString, CFRangeMake(CFStringGetLength(theString), 0), appendedString);
}

void CFStringAppendCharacters(CFMutableStringRef theString, const UniChar* chars, CFIndex numChars) {
  if (!chars || numChars <= 0) return;
  String* string = MutableStringObject(theString);
  if (string) string->mUnits.append(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(numChars));
}

void CFStringAppendCString(CFMutableStringRef theString, const char* cStr, CFStringEncoding encoding) {
  if (!MutableStringObject(theString) || !cStr) return;
  CFStringRef appended = CFStringCreateWithCString(kCFAllocatorDefault, cStr, encoding);
  if (!appended) return;
  CFStringAppend(theString, appended);
  CFRelease(appended);
}

void CFStringInsert(CFMutableStringRef str, CFIndex idx, CFStringRef insertedStr) {
  if (idx < 0 || idx > CFStringGetLength(str)) return;
  ReplaceWithString(str, CFRangeMake(idx, 0), insertedStr);
}

void CFStringDelete(CFMutableStringRef theString, CFRange range) { ReplaceUnits(theString, range, {}); }

void CFStringReplace(CFMutableStringRef theString, CFRange range, CFStringRef replacement) {
  ReplaceWithString(theString, range, replacement);
}

void CFStringReplaceAll(CFMutableStringRef theString, CFStringRef replacement) {
  ReplaceWithString(theString, CFRangeMake(0, CFStringGetLength(theString)), replacement);
}

CFIndex CFStringFindAndReplace(CFMutableStringRef theString, CFStringRef stringToFind, CFStringRef replacementString,
                               CFRange rangeToSearch, CFStringCompareFlags compareOptions) {
  String* string = MutableStringObject(theString);
  if (!string || CFStringGetLength(stringToFind) == 0) return 0;
  const CFRange searched = qvcf::ClampRange(rangeToSearch, static_cast<CFIndex>(string->mUnits.size()));
  const bool backwards = compareOptions & kCFCompareBackwards;
  const bool anchored = compareOptions & kCFCompareAnchored;
  // Matches are found on the unchanged text, then replaced from the end so that earlier ranges stay valid.
  std::vector<CFRange> matches;
  CFIndex start = searched.location;
  CFIndex end = searched.location + searched.length;
  CFRange found;
  while (start < end && CFStringFindWithOptions(theString, stringToFind, CFRangeMake(start, end - start),
                                                compareOptions, &found)) {
    matches.push_back(found);
    if (anchored) break;
    if (backwards) {
      end = found.location;
    } else {
      start = found.location + (found.length > 0 ? found.length : 1);
    }
  }
  if (matches.empty()) return 0;
  const std::u16string replacement(Characters(replacementString));
  if (!backwards) std::reverse(matches.begin(), matches.end());
  for (const CFRange& match : matches) {
    string->mUnits.replace(static_cast<size_t>(match.location), static_cast<size_t>(match.length), replacement);
  }
  return static_cast<CFIndex>(matches.size());
}

void CFStringSetLength(CFMutableStringRef theString, CFIndex length) {
  String* string = MutableStringObject(theString);
  if (string && length >= 0) string->mUnits.resize(static_cast<size_t>(length), u'\0');
}

void CFStringTrim(CFMutableStringRef theString, CFStringRef trimString) {
  String* string = MutableStringObject(theString);
  const std::u16string_view trim = Characters(trimString);
  if (!string || trim.empty()) return;
  const std::u16string_view text = string->mUnits;
  size_t start = 0;
  while (text.substr(start).starts_with(trim)) start += trim.size();
  size_t end = text.size();
  while (end >= start + trim.size() && text.substr(0, end).ends_with(trim)) end -= trim.size();
  string->mUnits = std::u16string(text.substr(start, end - start));
}

void CFStringTrimWhitespace(CFMutableStringRef theString) {
  String* string = MutableStringObject(theString);
  if (!string) return;
  std::u16string& units = string->mUnits;
  size_t start = 0;
  while (start < units.size() && qvcf::IsWhitespace(units[start])) ++start;
  size_t end = units.size();
  while (end > start && qvcf::IsWhitespace(units[end - 1])) --end;
  units.erase(end);
  units.erase(0, start);
}

// The locale argument is not consulted: the mapping is the root locale's, like CF's with a NULL locale.
void CFStringLowercase(CFMutableStringRef theString, CFLocaleRef) {
  qvcf::MapCase(theString, qvcf::CaseMapping::kLower);
}

void CFStringUppercase(CFMutableStringRef theString, CFLocaleRef) {
  qvcf::MapCase(theString, qvcf::CaseMapping::kUpper);
}

void CFStringCapitalize(CFMutableStringRef theString, CFLocaleRef) {
  qvcf::MapCase(theString, qvcf::CaseMapping::kTitle);
}

void CFStringAppendFormat(CFMutableStringRef theString, CFDictionaryRef formatOptions, CFStringRef format, ...) {
  va_list arguments;
  va_start(arguments, format);
  CFStringAppendFormatAndArguments(theString, formatOptions, format, arguments);
  va_end(arguments);
}

void CFStringAppendFormatAndArguments(CFMutableStringRef theString, CFDictionaryRef, CFStringRef format,
                                      va_list arguments) {
  String* string = MutableStringObject(theString);
  if (!string || !StringObject(format)) return;
  if (static_cast<const void*>(theString) == static_cast<const void*>(format)) {
    const std::u16string copy(Characters(format));
    qvcf::AppendFormatted(string->mUnits, copy, arguments);
  } else {
    qvcf::AppendFormatted(string->mUnits, Characters(format), arguments);
  }
}

CFStringRef CFStringCreateWithFormat(CFAllocatorRef alloc, CFDictionaryRef formatOptions, CFStringRef format, ...) {
  va_list arguments;
  va_start(arguments, format);
  CFStringRef result = CFStringCreateWithFormatAndArguments(alloc, formatOptions, format, arguments);
  va_end(arguments);
  return result;
}

CFStringRef CFStringCreateWithFormatAndArguments(CFAllocatorRef, CFDictionaryRef, CFStringRef format,
                                                 va_list arguments) {
  if (!StringObject(format)) return nullptr;
  std::u16string result;
  qvcf::AppendFormatted(result, Characters(format), arguments);
  return qvcf::CreateStringFromUTF16(std::move(result));
}
