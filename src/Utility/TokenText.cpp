#include "Utility/TokenText.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <limits>
#include <memory>
#include <string>

#include "Carbon/Processes.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/XAssert.h"
#include "CoreFoundation/CFDate.h"
#include "CoreFoundation/CFDateFormatter.h"
#include "SystemServices/CSIdentity.h"
#include "XCAF/XClipboardDataSet.h"
#include "XCAF/XClipboardHistory.h"

namespace {

bool IsAsciiLetter(UniChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(UniChar c) { return c >= '0' && c <= '9'; }

std::u16string Units(CFStringRef inText) {
  std::u16string units(static_cast<size_t>(CFStringGetLength(inText)), u'\0');
  if (!units.empty())
    CFStringGetCharacters(inText, CFRangeMake(0, CFStringGetLength(inText)), reinterpret_cast<UniChar*>(units.data()));
  return units;
}

std::u16string UnitsOf(CFStringRef inText) { return inText ? Units(inText) : std::u16string(); }

// Adopts the string.
std::u16string TakeUnits(CFStringRef inText) {
  CFContainer<CFStringRef> held(inText);
  return UnitsOf(inText);
}

std::u16string FromAscii(const std::string& inText) { return std::u16string(inText.begin(), inText.end()); }

// The first "%[A-Za-z]+%" at or after inFrom: the positions of its two signs.
bool FindToken(const std::u16string& inText, size_t inFrom, size_t& outOpen, size_t& outClose) {
  for (size_t open = inText.find(u'%', inFrom); open != std::u16string::npos; open = inText.find(u'%', open + 1)) {
    size_t end = open + 1;
    while (end < inText.size() && IsAsciiLetter(inText[end])) ++end;
    if (end > open + 1 && end < inText.size() && inText[end] == u'%') {
      outOpen = open;
      outClose = end;
      return true;
    }
  }
  return false;
}

std::u16string MachineAddresses() {
  std::string addresses;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) == 0) {
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
      if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
      if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK)) continue;
      char text[INET_ADDRSTRLEN] = {};
      const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
      if (!inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) continue;
      if (!addresses.empty()) addresses += ',';
      addresses += text;
    }
    freeifaddrs(list);
  }
  return FromAscii(addresses.empty() ? "127.0.0.1" : addresses);
}

std::u16string FrontApplicationName() {
  ProcessSerialNumber frontApp = {0, 0};
  const OSErr err = GetFrontProcess(&frontApp);
  if (err != 0) {
    XReportAssertion("GetFrontProcess( &frontApp ) == 0 ", __FILE__, __LINE__, err);
    return {};
  }
  CFStringRef name = NULL;
  if (CopyProcessName(&frontApp, &name) == 0 && name) return TakeUnits(name);
  return FromAscii("PSN<" + std::to_string(static_cast<long>(frontApp.highLongOfPSN)) + ":" +
                   std::to_string(static_cast<long>(frontApp.lowLongOfPSN)) + ">");
}

// A missing entry, or one without text, is the empty text.
std::u16string ClipboardText(UInt32 inIndex) {
  if (static_cast<CFIndex>(inIndex) >= XClipboardHistory::Count()) return {};
  std::unique_ptr<XClipboardDataSet> entry(XClipboardHistory::Copy(static_cast<CFIndex>(inIndex)));
  return entry ? TakeUnits(entry->CopyText()) : std::u16string();
}

// Digits too many for a history index name an entry that does not exist.
UInt32 ClampedIndex(const std::u16string& inDigits) {
  UInt64 value = 0;
  for (const char16_t digit : inDigits) {
    value = value * 10 + static_cast<UInt64>(digit - u'0');
    if (value > std::numeric_limits<UInt32>::max()) return std::numeric_limits<UInt32>::max();
  }
  return static_cast<UInt32>(value);
}

struct Expansion {
  std::u16string& text;
  CFAbsoluteTime now;
  double seconds = 0;

  // Replaces [inOpen, inEnd) and returns where the search goes on.
  size_t Replace(size_t inOpen, size_t inEnd, const std::u16string& inValue, double inSeconds) {
    text.replace(inOpen, inEnd - inOpen, inValue);
    seconds += inSeconds;
    return inOpen + inValue.size();
  }
  size_t ReplaceWithDate(size_t inOpen, size_t inEnd, CFDateFormatterStyle inDate, CFDateFormatterStyle inTime) {
    return Replace(inOpen, inEnd, TakeUnits(qvcf::CreateDateStringWithStyles(now, inDate, inTime)), 10.0);
  }

  // The position to go on from; inClose is the token's closing sign.
  size_t Expand(size_t inOpen, size_t inClose) {
    const std::u16string name = text.substr(inOpen + 1, inClose - inOpen - 1);
    const size_t end = inClose + 1;
    if (name == u"LongDate") return ReplaceWithDate(inOpen, end, kCFDateFormatterFullStyle, kCFDateFormatterNoStyle);
    if (name == u"ShortDate") return ReplaceWithDate(inOpen, end, kCFDateFormatterLongStyle, kCFDateFormatterNoStyle);
    if (name == u"NumberDate") return ReplaceWithDate(inOpen, end, kCFDateFormatterShortStyle, kCFDateFormatterNoStyle);
    if (name == u"ShortTime") return ReplaceWithDate(inOpen, end, kCFDateFormatterNoStyle, kCFDateFormatterShortStyle);
    if (name == u"LongTime") return ReplaceWithDate(inOpen, end, kCFDateFormatterNoStyle, kCFDateFormatterMediumStyle);
    if (name == u"ICUDateTime") {
      // The format: one or more characters up to a percent sign, on the same line.
      size_t close = end;
      while (close < text.size() && text[close] != u'%' && text[close] != u'\r' && text[close] != u'\n') ++close;
      if (close == end || close >= text.size() || text[close] != u'%') return inClose;
      CFContainer<CFStringRef> format(CFStringCreateWithCharacters(
          kCFAllocatorDefault, reinterpret_cast<const UniChar*>(text.data() + end), static_cast<CFIndex>(close - end)));
      return Replace(inOpen, close + 1, TakeUnits(qvcf::CreateDateStringWithPattern(now, format.Get())), 10.0);
    }
    if (name == u"UserName") return Replace(inOpen, end, TakeUnits(CSCopyUserName(false)), 5.0);
    if (name == u"UserLoginID") return Replace(inOpen, end, TakeUnits(CSCopyUserName(true)), 5.0);
    if (name == u"MacName") return Replace(inOpen, end, TakeUnits(CSCopyMachineName()), 5.0);
    if (name == u"MacIPAddress") return Replace(inOpen, end, MachineAddresses(), 5.0);
    if (name == u"CurrentApplication") return Replace(inOpen, end, FrontApplicationName(), 5.0);
    if (name == u"CurrentClipboard") return Replace(inOpen, end, ClipboardText(0), 5.0);
    if (name == u"PastClipboard") {
      size_t close = end;
      while (close < text.size() && IsDigit(text[close])) ++close;
      if (close == end || close >= text.size() || text[close] != u'%') return inClose;
      const UInt32 index = ClampedIndex(text.substr(end, close - end));
      return Replace(inOpen, close + 1, ClipboardText(index), index == 0 ? 5.0 : 10.0);
    }
    // Not a token: its closing sign may open the next one.
    return inClose;
  }
};

}  // namespace

CFStringRef ExpandTextTokens(CFStringRef inText, float* outSeconds) {
  std::u16string text = UnitsOf(inText);
  Expansion expansion{text, CFAbsoluteTimeGetCurrent()};
  size_t position = 0, open = 0, close = 0;
  while (position < text.size() && FindToken(text, position, open, close)) position = expansion.Expand(open, close);
  const double seconds = expansion.seconds + 0.25 * static_cast<double>(text.size());
  if (outSeconds) *outSeconds = static_cast<float>(seconds);
  return CFStringCreateWithCharacters(kCFAllocatorDefault, reinterpret_cast<const UniChar*>(text.data()),
                                      static_cast<CFIndex>(text.size()));
}
