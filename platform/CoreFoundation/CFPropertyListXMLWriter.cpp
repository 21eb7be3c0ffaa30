// Writing XML property lists straight into one byte buffer.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "CoreFoundation/CFArray.h"
#include "CoreFoundation/CFData.h"
#include "CoreFoundation/CFDate.h"
#include "CoreFoundation/CFDictionary.h"
#include "CoreFoundation/CFNumber.h"
#include "CoreFoundation/CFPropertyList.h"
#include "CoreFoundation/internal/Base64.h"
#include "CoreFoundation/internal/CFRuntime.h"
#include "CoreFoundation/internal/CFStringInternal.h"
#include "CoreFoundation/internal/ISO8601Date.h"
#include "CoreFoundation/internal/PropertyListXMLFormat.h"

namespace {

// The document type line is the file format's own; other readers of these files expect it.
constexpr std::string_view kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";
constexpr std::string_view kFooter = "</plist>\n";
constexpr size_t kDataLineLength = 76;

class XMLWriter {
 public:
  bool Write(CFPropertyListRef root) {
    mOut.reserve(4096);
    mOut.append(kHeader);
    if (!WriteValue(root, 0)) return false;
    mOut.append(kFooter);
    return true;
  }

  const std::string& Text() const { return mOut; }

 private:
  void Indent(int depth) { mOut.append(size_t(depth), '\t'); }

  bool WriteValue(CFTypeRef value, int depth) {
    if (!value) return false;
    Indent(depth);
    switch (qvcf::FromRef(value)->TypeID()) {
      case qvcf::kTypeIDString:
        mOut.append("<string>");
        if (!AppendEscaped(qvcf::Characters(static_cast<CFStringRef>(value)))) return false;
        mOut.append("</string>\n");
        return true;
      case qvcf::kTypeIDNumber: return WriteNumber(static_cast<CFNumberRef>(value));
      case qvcf::kTypeIDBoolean:
        mOut.append(CFBooleanGetValue(static_cast<CFBooleanRef>(value)) ? "<true/>\n" : "<false/>\n");
        return true;
      case qvcf::kTypeIDDate:
        mOut.append("<date>");
        if (!qvcf::iso8601::Append(CFDateGetAbsoluteTime(static_cast<CFDateRef>(value)), mOut)) return false;
        mOut.append("</date>\n");
        return true;
      case qvcf::kTypeIDData: return WriteData(static_cast<CFDataRef>(value), depth);
      case qvcf::kTypeIDArray: return WriteArray(static_cast<CFArrayRef>(value), depth);
      case qvcf::kTypeIDDictionary: return WriteDictionary(static_cast<CFDictionaryRef>(value), depth);
      default: return false;
    }
  }

  bool WriteNumber(CFNumberRef number) {
    char text[32];
    char* end;
    if (CFNumberIsFloatType(number)) {
      double value = 0;
      CFNumberGetValue(number, kCFNumberFloat64Type, &value);
      mOut.append("<real>");
      if (std::isnan(value)) {
        mOut.append("nan");
      } else {
        // The shortest text that reads back as the same double.
        end = std::to_chars(text, text + sizeof text, value).ptr;
        mOut.append(text, size_t(end - text));
      }
      mOut.append("</real>\n");
    } else {
      SInt64 value = 0;
      CFNumberGetValue(number, kCFNumberSInt64Type, &value);
      mOut.append("<integer>");
      end = std::to_chars(text, text + sizeof text, value).ptr;
      mOut.append(text, size_t(end - text));
      mOut.append("</integer>\n");
    }
    return true;
  }

  bool WriteData(CFDataRef data, int depth) {
    const CFIndex length = CFDataGetLength(data);
    if (length == 0) {
      mOut.append("<data></data>\n");
      return true;
    }
    mOut.append("<data>\n");
    Indent(depth);
    mIndentScratch.assign(size_t(depth), '\t');
    qvcf::base64::Encode(CFDataGetBytePtr(data), size_t(length), mOut, kDataLineLength, mIndentScratch);
    mOut.push_back('\n');
    Indent(depth);
    mOut.append("</data>\n");
    return true;
  }

  bool WriteArray(CFArrayRef array, int depth) {
    if (depth >= qvcf::plistxml::kMaxDepth) return false;
    const CFIndex count = CFArrayGetCount(array);
    if (count == 0) {
      mOut.append("<array/>\n");
      return true;
    }
    mOut.append("<array>\n");
    for (CFIndex i = 0; i < count; ++i)
      if (!WriteValue(CFArrayGetValueAtIndex(array, i), depth + 1)) return false;
    Indent(depth);
    mOut.append("</array>\n");
    return true;
  }

  bool WriteDictionary(CFDictionaryRef dictionary, int depth) {
    if (depth >= qvcf::plistxml::kMaxDepth) return false;
    const CFIndex count = CFDictionaryGetCount(dictionary);
    if (count == 0) {
      mOut.append("<dict/>\n");
      return true;
    }
    // Entries of all open dictionaries share one buffer; this one's start at first.
    const size_t first = mEntries.size();
    mEntries.resize(first + size_t(count));
    mPairScratch.resize(2 * size_t(count));
    CFDictionaryGetKeysAndValues(dictionary, mPairScratch.data(), mPairScratch.data() + count);
    for (CFIndex i = 0; i < count; ++i) {
      const void* key = mPairScratch[size_t(i)];
      if (!qvcf::IsType(key, qvcf::kTypeIDString)) {
        mEntries.resize(first);
        return false;
      }
      mEntries[first + size_t(i)] = {qvcf::Characters(static_cast<CFStringRef>(key)), mPairScratch[size_t(count + i)]};
    }
    // Ordinal order of the UTF-16 units, so that equal dictionaries give equal files.
    std::sort(mEntries.begin() + std::ptrdiff_t(first), mEntries.end(),
              [](const Entry& a, const Entry& b) { return a.key < b.key; });

    mOut.append("<dict>\n");
    bool ok = true;
    for (size_t i = first; ok && i < first + size_t(count); ++i) {
      const Entry entry = mEntries[i];
      Indent(depth + 1);
      mOut.append("<key>");
      ok = AppendEscaped(entry.key);
      mOut.append("</key>\n");
      ok = ok && WriteValue(entry.value, depth + 1);
    }
    mEntries.resize(first);
    if (!ok) return false;
    Indent(depth);
    mOut.append("</dict>\n");
    return true;
  }

  // Text as UTF-8 with the markup characters escaped. Characters XML 1.0 does not allow as
  // text (controls other than tab and newline, U+FFFE, U+FFFF) are written as character
  // references so that they come back unchanged; carriage return too, which readers would
  // otherwise turn into a newline. An unpaired surrogate cannot be written in UTF-8 and
  // becomes U+FFFD. U+0000 cannot stand in an XML document at all: the write fails.
  bool AppendEscaped(std::u16string_view units) {
    const size_t size = units.size();
    size_t i = 0;
    while (i < size) {
      // Runs of plain ASCII go in with one append.
      size_t run = i;
      while (run < size && units[run] < 0x80 && units[run] >= 0x20 && units[run] != '&' && units[run] != '<' &&
             units[run] != '>')
        ++run;
      if (run > i) {
        const size_t at = mOut.size();
        mOut.resize(at + (run - i));
        char* out = mOut.data() + at;
        for (size_t k = i; k < run; ++k) *out++ = char(units[k]);
        i = run;
        if (i == size) break;
      }
      char32_t c = units[i++];
      if (qvcf::IsHighSurrogate(c) && i < size && qvcf::IsLowSurrogate(units[i])) {
        c = qvcf::CombineSurrogates(c, units[i++]);
      } else if (qvcf::IsSurrogate(c)) {
        c = 0xFFFD;
      }
      switch (c) {
        case 0: return false;
        case '&': mOut.append("&amp;"); continue;
        case '<': mOut.append("&lt;"); continue;
        case '>': mOut.append("&gt;"); continue;
        case '\t':
        case '\n': mOut.push_back(char(c)); continue;
        default: break;
      }
      if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) {
        char reference[12];
        char* end = std::to_chars(reference, reference + sizeof reference, uint32_t(c), 16).ptr;
        mOut.append("&#x");
        mOut.append(reference, size_t(end - reference));
        mOut.push_back(';');
      } else {
        char bytes[4];
        mOut.append(bytes, size_t(qvcf::PutUTF8(c, bytes)));
      }
    }
    return true;
  }

  struct Entry {
    std::u16string_view key;
    const void* value;
  };

  std::string mOut;
  std::vector<Entry> mEntries;
  std::vector<const void*> mPairScratch;
  std::string mIndentScratch;
};

}  // namespace

CFDataRef CFPropertyListCreateXMLData(CFAllocatorRef, CFPropertyListRef propertyList) {
  XMLWriter writer;
  if (!writer.Write(propertyList)) return nullptr;
  const std::string& text = writer.Text();
  return CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(text.data()), CFIndex(text.size()));
}
