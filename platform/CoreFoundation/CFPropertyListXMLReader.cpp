// Reading XML property lists: pugixml builds the element tree, this file turns it into objects.
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "CoreFoundation/CFArray.h"
#include "CoreFoundation/CFData.h"
#include "CoreFoundation/CFDate.h"
#include "CoreFoundation/CFDictionary.h"
#include "CoreFoundation/CFNumber.h"
#include "CoreFoundation/CFPropertyList.h"
#include "CoreFoundation/CFString.h"
#include "CoreFoundation/internal/Base64.h"
#include "CoreFoundation/internal/CFStringInternal.h"
#include "CoreFoundation/internal/ISO8601Date.h"
#include "CoreFoundation/internal/PropertyListXMLFormat.h"

namespace {

bool IsXMLSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsBlank(std::string_view text) { return std::all_of(text.begin(), text.end(), IsXMLSpace); }

// The start of a bad element's text for a message, cut at a character boundary: the whole text
// may be megabytes that someone else sent.
std::string Quoted(std::string_view text) {
  constexpr size_t kMaxQuotedBytes = 40;
  if (text.size() <= kMaxQuotedBytes) return '"' + std::string(text) + '"';
  size_t cut = kMaxQuotedBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return '"' + std::string(text.substr(0, cut)) + "…\" (" + std::to_string(text.size()) + " bytes)";
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsXMLSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsXMLSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool ParseInteger(std::string_view text, SInt64& out) {
  text = Trimmed(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // from_chars would take a second sign; only digits may follow here.
  if (text.empty() || text.front() == '-' || text.front() == '+') return false;
  UInt64 magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  // Values outside SInt64 are refused: storing their bits would silently change the number.
  constexpr UInt64 kLargestPositive = UInt64(INT64_MAX);
  if (negative) {
    if (magnitude > kLargestPositive + 1) return false;
    out = SInt64(UInt64(0) - magnitude);
  } else {
    if (magnitude > kLargestPositive) return false;
    out = SInt64(magnitude);
  }
  return true;
}

bool ParseReal(std::string_view text, double& out) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Out-of-range values give an error from from_chars; they stand as the infinity or zero
  // they round to, which is what a reader of the text means.
  if (error == std::errc::result_out_of_range && end == text.data() + text.size()) {
    out = std::strtod(std::string(text).c_str(), nullptr);
    return true;
  }
  return error == std::errc() && end == text.data() + text.size();
}

int DigitValue(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Where the document holds a character reference to U+0000, a surrogate or a number beyond
// U+10FFFF ("&#0;", "&#xD800;"), or npos. XML allows none of them: pugixml would end the text
// at U+0000, silently dropping the rest, and write the others as bytes that are not UTF-8,
// which would then read as U+FFFD, so that two different keys could become one.
size_t FindReferenceToNoCharacter(std::string_view text) {
  constexpr UInt32 kBeyondUnicode = 0x110000;
  for (size_t at = text.find("&#"); at != text.npos; at = text.find("&#", at + 2)) {
    size_t i = at + 2;
    int base = 10;
    if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
      base = 16;
      ++i;
    }
    const size_t digits = i;
    UInt32 value = 0;
    for (int digit; i < text.size() && (digit = DigitValue(text[i], base)) >= 0; ++i)
      value = std::min<UInt32>(value * UInt32(base) + UInt32(digit), kBeyondUnicode);
    if (i == digits || i == text.size() || text[i] != ';') continue;
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value >= kBeyondUnicode) return at;
  }
  return text.npos;
}

class XMLReader {
 public:
  XMLReader(const char* bytes, size_t length, CFOptionFlags mutability)
      : mBytes(bytes), mLength(length), mMutability(mutability) {}

  ~XMLReader() {
    for (CFTypeRef value : mValues) CFRelease(value);
    for (CFTypeRef key : mKeys) CFRelease(key);
  }

  CFPropertyListRef Read(CFStringRef* errorString) {
    if (!ReadDocument()) {
      if (errorString) *errorString = qvcf::CreateStringFromUTF8(mError);
      return nullptr;
    }
    CFTypeRef result = mValues.back();
    mValues.pop_back();
    return result;
  }

 private:
  // Leaves the one value on mValues.
  bool ReadDocument() {
    if (mLength == 0) return Fail(-1, "the data is empty");
    // Declarations, the document type, comments and processing instructions carry nothing a
    // property list needs; pugixml skips them. Whitespace-only text is kept only where it is
    // an element's whole content, so that <string> </string> keeps its space.
    constexpr unsigned kOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol |
                                  pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result parsed = mDocument.load_buffer(mBytes, mLength, kOptions);
    mEncoding = parsed.encoding;
    if (mEncoding == pugi::encoding_utf8) {
      // pugixml passes bytes through unchecked; read leniently, two different invalid keys
      // would both become U+FFFD and one would be lost.
      const size_t invalid = qvcf::FindInvalidUTF8(std::string_view(mBytes, mLength));
      if (invalid != std::string_view::npos) return Fail(ptrdiff_t(invalid), "bytes that are not UTF-8");
    }
    if (!parsed) return Fail(parsed.offset, parsed.description());
    if (mEncoding == pugi::encoding_utf8) {
      const size_t reference = FindReferenceToNoCharacter(std::string_view(mBytes, mLength));
      if (reference != std::string_view::npos)
        return Fail(ptrdiff_t(reference), "a reference to character 0, a surrogate or beyond U+10FFFF");
    }

    pugi::xml_node root;
    if (!OnlyElement(mDocument, "the document", root)) return false;
    if (!root) return Fail(-1, "no top-level element");
    pugi::xml_node value = root;
    if (std::strcmp(root.name(), "plist") == 0) {
      if (!OnlyElement(root, "<plist>", value)) return false;
      if (!value) return Fail(root, "<plist> holds no value");
    }
    return ReadValue(value, 0);
  }

  // The one element child of parent (or none); text other than whitespace is an error too.
  bool OnlyElement(pugi::xml_node parent, const char* where, pugi::xml_node& only) {
    only = pugi::xml_node();
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
      if (node.type() == pugi::node_element) {
        if (only) return Fail(node, std::string("more than one value in ") + where);
        only = node;
      } else if (!IsBlank(node.value())) {
        return Fail(node, std::string("text in ") + where);
      }
    }
    return true;
  }

  // Reads one value element and pushes the new object onto mValues.
  bool ReadValue(pugi::xml_node node, int depth) {
    const char* name = node.name();
    switch (name[0]) {
      case 'd':
        if (std::strcmp(name, "dict") == 0) return ReadDictionary(node, depth);
        if (std::strcmp(name, "data") == 0) return ReadData(node);
        if (std::strcmp(name, "date") == 0) return ReadDate(node);
        break;
      case 'a':
        if (std::strcmp(name, "array") == 0) return ReadArray(node, depth);
        break;
      case 's':
        if (std::strcmp(name, "string") == 0) return ReadString(node);
        break;
      case 'i':
        if (std::strcmp(name, "integer") == 0) return ReadInteger(node);
        break;
      case 'r':
        if (std::strcmp(name, "real") == 0) return ReadReal(node);
        break;
      case 't':
        if (std::strcmp(name, "true") == 0) return ReadBoolean(node, kCFBooleanTrue);
        break;
      case 'f':
        if (std::strcmp(name, "false") == 0) return ReadBoolean(node, kCFBooleanFalse);
        break;
      case 'k':
        if (std::strcmp(name, "key") == 0) return Fail(node, "<key> outside a dictionary, or two keys in a row");
        break;
    }
    return Fail(node, std::string("unknown element <") + name + ">");
  }

  // The character content of an element that may hold only text (split by comments or CDATA
  // sections at most). The view stays valid until the next call.
  bool TextOf(pugi::xml_node node, std::string_view& out) {
    pugi::xml_node child = node.first_child();
    if (!child) {
      out = {};
      return true;
    }
    if (!child.next_sibling() && child.type() != pugi::node_element) {
      out = child.value();
      return true;
    }
    mScratch.clear();
    for (; child; child = child.next_sibling()) {
      if (child.type() == pugi::node_element) return Fail(child, std::string("element inside <") + node.name() + ">");
      mScratch += child.value();
    }
    out = mScratch;
    return true;
  }

  bool ReadString(pugi::xml_node node) {
    std::string_view text;
    if (!TextOf(node, text)) return false;
    mValues.push_back(CreateString(text));
    return true;
  }

  CFStringRef CreateString(std::string_view text) {
    CFStringRef string = qvcf::CreateStringFromUTF8(text);
    if (mMutability != kCFPropertyListMutableContainersAndLeaves) return string;
    CFMutableStringRef mutableString = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, string);
    CFRelease(string);
    return mutableString;
  }

  // An element whose text create turns into the object, or refuses with NULL.
  template <class Create>
  bool ReadScalar(pugi::xml_node node, Create create) {
    std::string_view text;
    if (!TextOf(node, text)) return false;
    CFTypeRef value = create(text);
    if (!value) return Fail(node, std::string("bad <") + node.name() + "> " + Quoted(text));
    mValues.push_back(value);
    return true;
  }

  bool ReadInteger(pugi::xml_node node) {
    return ReadScalar(node, [](std::string_view text) -> CFTypeRef {
      SInt64 value;
      return ParseInteger(text, value) ? CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt64Type, &value) : nullptr;
    });
  }

  bool ReadReal(pugi::xml_node node) {
    return ReadScalar(node, [](std::string_view text) -> CFTypeRef {
      double value;
      return ParseReal(text, value) ? CFNumberCreate(kCFAllocatorDefault, kCFNumberFloat64Type, &value) : nullptr;
    });
  }

  bool ReadBoolean(pugi::xml_node node, CFBooleanRef value) {
    std::string_view text;
    if (!TextOf(node, text)) return false;
    if (!IsBlank(text)) return Fail(node, std::string("<") + node.name() + "/> holds text");
    mValues.push_back(CFRetain(value));
    return true;
  }

  bool ReadDate(pugi::xml_node node) {
    return ReadScalar(node, [](std::string_view text) -> CFTypeRef {
      CFAbsoluteTime at;
      return qvcf::iso8601::Parse(Trimmed(text), at) ? CFDateCreate(kCFAllocatorDefault, at) : nullptr;
    });
  }

  bool ReadData(pugi::xml_node node) {
    std::string_view text;
    if (!TextOf(node, text)) return false;
    mBytesScratch.clear();
    if (!qvcf::base64::Decode(text, mBytesScratch)) return Fail(node, "bad base64 text in <data>");
    const CFIndex length = CFIndex(mBytesScratch.size());
    if (mMutability == kCFPropertyListMutableContainersAndLeaves) {
      CFMutableDataRef data = CFDataCreateMutable(kCFAllocatorDefault, 0);
      CFDataAppendBytes(data, mBytesScratch.data(), length);
      mValues.push_back(data);
    } else {
      mValues.push_back(CFDataCreate(kCFAllocatorDefault, mBytesScratch.data(), length));
    }
    return true;
  }

  bool Nested(pugi::xml_node node, int depth) {
    if (depth < qvcf::plistxml::kMaxDepth) return true;
    return Fail(node, "containers nested too deeply");
  }

  bool ReadArray(pugi::xml_node node, int depth) {
    if (!Nested(node, depth)) return false;
    const size_t first = mValues.size();
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) {
        if (IsBlank(child.value())) continue;
        return Fail(child, "text inside <array>");
      }
      if (!ReadValue(child, depth + 1)) return false;
    }
    const CFIndex count = CFIndex(mValues.size() - first);
    const void** values = mValues.data() + first;
    CFArrayRef array;
    if (mMutability == kCFPropertyListImmutable) {
      array = CFArrayCreate(kCFAllocatorDefault, values, count, &kCFTypeArrayCallBacks);
    } else {
      CFMutableArrayRef mutableArray = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
      for (CFIndex i = 0; i < count; ++i) CFArrayAppendValue(mutableArray, values[i]);
      array = mutableArray;
    }
    for (size_t i = first; i < mValues.size(); ++i) CFRelease(mValues[i]);
    mValues.resize(first);
    mValues.push_back(array);
    return true;
  }

  bool ReadDictionary(pugi::xml_node node, int depth) {
    if (!Nested(node, depth)) return false;
    const size_t firstValue = mValues.size();
    const size_t firstKey = mKeys.size();
    bool wantKey = true;
    pugi::xml_node lastKey;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) {
        if (IsBlank(child.value())) continue;
        return Fail(child, "text inside <dict>");
      }
      if (wantKey) {
        if (std::strcmp(child.name(), "key") != 0)
          return Fail(child, std::string("<") + child.name() + "> where a <key> belongs in <dict>");
        std::string_view text;
        if (!TextOf(child, text)) return false;
        mKeys.push_back(CreateKey(text));
        lastKey = child;
      } else {
        if (!ReadValue(child, depth + 1)) return false;
      }
      wantKey = !wantKey;
    }
    if (!wantKey) return Fail(lastKey, "<key> without a value in <dict>");

    const CFIndex count = CFIndex(mKeys.size() - firstKey);
    const void** keys = mKeys.data() + firstKey;
    const void** values = mValues.data() + firstValue;
    CFDictionaryRef dictionary;
    if (mMutability == kCFPropertyListImmutable) {
      dictionary = CFDictionaryCreate(kCFAllocatorDefault, keys, values, count, &kCFTypeDictionaryKeyCallBacks,
                                      &kCFTypeDictionaryValueCallBacks);
    } else {
      CFMutableDictionaryRef mutableDictionary = CFDictionaryCreateMutable(
          kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
      for (CFIndex i = 0; i < count; ++i) CFDictionarySetValue(mutableDictionary, keys[i], values[i]);
      dictionary = mutableDictionary;
    }
    for (size_t i = firstKey; i < mKeys.size(); ++i) CFRelease(mKeys[i]);
    for (size_t i = firstValue; i < mValues.size(); ++i) CFRelease(mValues[i]);
    mKeys.resize(firstKey);
    mValues.resize(firstValue);
    mValues.push_back(dictionary);
    return true;
  }

  // Keys stay immutable whatever the option: a dictionary must not see its keys change.
  CFStringRef CreateKey(std::string_view text) { return qvcf::CreateStringFromUTF8(text); }

  // pugixml places an element at its name; the message points at its "<".
  bool Fail(pugi::xml_node node, const std::string& what) {
    const ptrdiff_t offset = node.offset_debug();
    return Fail(node.type() == pugi::node_element && offset > 0 ? offset - 1 : offset, what);
  }

  // Offsets count bytes of the given data when pugixml read it as UTF-8; after a conversion
  // from another encoding they count the converted text, so no line is given then.
  bool Fail(ptrdiff_t offset, const std::string& what) {
    char where[96] = "";
    if (offset >= 0 && size_t(offset) <= mLength) {
      if (mEncoding == pugi::encoding_utf8) {
        const long line = 1 + long(std::count(mBytes, mBytes + offset, '\n'));
        std::snprintf(where, sizeof where, " at line %ld (byte %td)", line, offset);
      } else {
        std::snprintf(where, sizeof where, " at offset %td of the decoded text", offset);
      }
    }
    mError = std::string("Malformed property list") + where + ": " + what;
    return false;
  }

  const char* mBytes;
  size_t mLength;
  CFOptionFlags mMutability;
  pugi::xml_document mDocument;
  pugi::xml_encoding mEncoding = pugi::encoding_utf8;
  // Objects made so far and not yet in a container; released when reading fails.
  std::vector<const void*> mValues;
  std::vector<const void*> mKeys;
  std::string mScratch;
  std::vector<uint8_t> mBytesScratch;
  std::string mError;
};

}  // namespace

CFPropertyListRef CFPropertyListCreateFromXMLData(CFAllocatorRef, CFDataRef xmlData, CFOptionFlags mutabilityOption,
                                                  CFStringRef* errorString) {
  if (errorString) *errorString = nullptr;
  const char* bytes = xmlData ? reinterpret_cast<const char*>(CFDataGetBytePtr(xmlData)) : nullptr;
  const size_t length = xmlData ? size_t(CFDataGetLength(xmlData)) : 0;
  XMLReader reader(bytes, length, mutabilityOption);
  return reader.Read(errorString);
}
