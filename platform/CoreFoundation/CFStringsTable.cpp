// The old text form of localisation tables:
//   /* comment */  "key" = "value";   // comment
//   "key";                            (the value is the key)
//   word_key = word.value;            (unquoted words need no quotes)
#include "CoreFoundation/internal/CFStringsTable.h"

#include <string_view>

#include "CoreFoundation/CFData.h"
#include "CoreFoundation/CFDictionary.h"
#include "CoreFoundation/CFPropertyList.h"
#include "CoreFoundation/internal/CFOwnedRef.h"
#include "CoreFoundation/internal/CFRuntime.h"
#include "CoreFoundation/internal/CFStringInternal.h"

namespace qvcf {

namespace {

bool IsWordCharacter(char16_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
}

int HexDigitValue(char16_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class StringsParser {
 public:
  explicit StringsParser(std::u16string_view text) : mText(text) {}

  CFDictionaryRef Parse(std::string& error) {
    OwnedRef table(CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                             &kCFTypeDictionaryValueCallBacks));
    auto entries = static_cast<CFMutableDictionaryRef>(const_cast<void*>(table.get()));
    std::u16string key, value;
    while (SkipSpaceAndComments()) {
      if (!ReadToken(key)) return Fail(error, "a key");
      if (!SkipSpaceAndComments()) return Fail(error, "\"=\" or \";\"");
      if (mText[mAt] == ';') {
        value = key;
      } else {
        if (mText[mAt] != '=') return Fail(error, "\"=\" or \";\"");
        ++mAt;
        if (!SkipSpaceAndComments() || !ReadToken(value)) return Fail(error, "a value");
        if (!SkipSpaceAndComments() || mText[mAt] != ';') return Fail(error, "\";\"");
      }
      ++mAt;
      OwnedRef keyString(CreateStringFromUTF16(std::move(key)));
      OwnedRef valueString(CreateStringFromUTF16(std::move(value)));
      CFDictionarySetValue(entries, keyString.get(), valueString.get());
      key.clear();
      value.clear();
    }
    if (!mError.empty()) return Fail(error, mError);
    return static_cast<CFDictionaryRef>(table.release());
  }

 private:
  // Moves past whitespace and comments; false at the end of the text (or in an open comment).
  bool SkipSpaceAndComments() {
    while (mAt < mText.size()) {
      const char16_t c = mText[mAt];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
        ++mAt;
      } else if (c == '/' && mAt + 1 < mText.size() && mText[mAt + 1] == '*') {
        const size_t end = mText.find(u"*/", mAt + 2);
        if (end == mText.npos) {
          mError = "a comment that is not closed";
          return false;
        }
        mAt = end + 2;
      } else if (c == '/' && mAt + 1 < mText.size() && mText[mAt + 1] == '/') {
        const size_t end = mText.find(u'\n', mAt);
        mAt = end == mText.npos ? mText.size() : end + 1;
      } else {
        return true;
      }
    }
    return false;
  }

  bool ReadToken(std::u16string& out) {
    if (mText[mAt] == '"') return ReadQuoted(out);
    const size_t start = mAt;
    while (mAt < mText.size() && IsWordCharacter(mText[mAt])) ++mAt;
    out.assign(mText.substr(start, mAt - start));
    return mAt > start;
  }

  bool ReadQuoted(std::u16string& out) {
    ++mAt;
    while (mAt < mText.size()) {
      const char16_t c = mText[mAt++];
      if (c == '"') return true;
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (mAt == mText.size()) break;
      const char16_t escaped = mText[mAt++];
      switch (escaped) {
        case 'n': out.push_back('\n'); break;
        case 't': out.push_back('\t'); break;
        case 'r': out.push_back('\r'); break;
        case 'U':
        case 'u': {
          // Up to four hex digits give one UTF-16 unit; pairs give characters beyond the BMP.
          char16_t unit = 0;
          int digits = 0;
          for (int value; digits < 4 && mAt < mText.size() && (value = HexDigitValue(mText[mAt])) >= 0; ++digits) {
            unit = char16_t(unit << 4 | value);
            ++mAt;
          }
          if (digits == 0) {
            mError = "\\U without hex digits";
            return false;
          }
          out.push_back(unit);
          break;
        }
        // \" and \\ and every other escaped character stand for themselves.
        default: out.push_back(escaped); break;
      }
    }
    if (mError.empty()) mError = "a quoted string that is not closed";
    return false;
  }

  std::nullptr_t Fail(std::string& error, std::string_view expected) {
    size_t line = 1;
    for (size_t i = 0; i < mAt && i < mText.size(); ++i) line += mText[i] == '\n';
    error = "Malformed strings table at line " + std::to_string(line) + ": ";
    if (!mError.empty()) {
      error += mError;
    } else {
      error += "expected ";
      error += expected;
    }
    return nullptr;
  }

  std::u16string_view mText;
  size_t mAt = 0;
  std::string mError;
};

std::u16string DecodeUTF16(const UInt8* bytes, size_t length, bool bigEndian) {
  std::u16string units(length / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) {
    const UInt8 high = bytes[2 * i + (bigEndian ? 0 : 1)];
    const UInt8 low = bytes[2 * i + (bigEndian ? 1 : 0)];
    units[i] = char16_t(high << 8 | low);
  }
  return units;
}

bool LooksLikeXML(std::u16string_view text) {
  for (char16_t c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    return c == '<';
  }
  return false;
}

CFDictionaryRef CreateFromXML(const UInt8* bytes, size_t length, std::string& error) {
  OwnedRef data(CFDataCreate(kCFAllocatorDefault, bytes, CFIndex(length)));
  CFStringRef message = nullptr;
  OwnedRef table(CFPropertyListCreateFromXMLData(kCFAllocatorDefault, static_cast<CFDataRef>(data.get()),
                                                 kCFPropertyListImmutable, &message));
  if (!table) {
    error = UTF8(message);
    if (message) CFRelease(message);
    return nullptr;
  }
  if (!IsType(table.get(), kTypeIDDictionary)) {
    error = "Malformed strings table: the property list is not a dictionary";
    return nullptr;
  }
  return static_cast<CFDictionaryRef>(table.release());
}

}  // namespace

CFDictionaryRef CreateStringsTable(const UInt8* bytes, size_t length, std::string& error) {
  std::u16string units;
  OwnedRef utf8Text;
  std::u16string_view text;
  if (length >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE))) {
    if (length % 2) {
      error = "Malformed strings table: UTF-16 text of an odd number of bytes";
      return nullptr;
    }
    units = DecodeUTF16(bytes + 2, length - 2, bytes[0] == 0xFE);
    text = units;
  } else {
    std::string_view raw(reinterpret_cast<const char*>(bytes), length);
    if (raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
    utf8Text.reset(CreateStringFromUTF8(raw));
    text = Characters(static_cast<CFStringRef>(utf8Text.get()));
  }
  if (LooksLikeXML(text)) return CreateFromXML(bytes, length, error);
  return StringsParser(text).Parse(error);
}

}  // namespace qvcf
