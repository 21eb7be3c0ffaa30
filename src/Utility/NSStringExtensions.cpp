#include "Utility/NSStringExtensions.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include "CoreFoundation/CFBundle.h"
#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/CFURL.h"

namespace {

// Hands a string the caller would own over to the autorelease pool.
CFStringRef Borrowed(CFStringRef inOwned) { return static_cast<CFStringRef>(AutoreleaseCFObject(inOwned)); }
CFStringRef Borrowed(const QString& inText) { return Borrowed(CFStringCreateWithQString(inText)); }

bool IsURLFieldByte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsHTMLPlainCharacter(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'+' ||
         c == U'/' || c == U'.';
}

QString WithEllipses(CFStringRef inString) {
  return QStringFromCFString(inString).replace(QStringLiteral("..."), QStringLiteral("\u2026"));
}

QString LastComponentWithoutExtension(QString inPath) {
  while (inPath.size() > 1 && inPath.endsWith('/')) inPath.chop(1);
  QString name = inPath.mid(inPath.lastIndexOf('/') + 1);
  const qsizetype dot = name.lastIndexOf('.');
  if (dot > 0) name.truncate(dot);
  return name;
}

}  // namespace

namespace NSStringZXExtension {

CFStringRef localized(CFStringRef inString) {
  return Borrowed(CFBundleCopyLocalizedString(CFBundleGetMainBundle(), inString, CFSTR(""), NULL));
}

CFStringRef localizedForPrintf(CFStringRef inString) { return Borrowed(CreateLocalizedPrintfFormat(inString)); }

bool entirelyCharactersInSet(CFStringRef inString, const std::function<bool(UTF32Char)>& inSet) {
  for (char32_t c : QStringFromCFString(inString).toUcs4())
    if (!inSet(c)) return false;
  return true;
}

int fileKind(CFStringRef inPath) {
  const QByteArray path = QFile::encodeName(QStringFromCFString(inPath));
  struct stat info;
  if (path.isEmpty() || stat(path.constData(), &info) != 0) return 0;
  if (!S_ISDIR(info.st_mode)) return 1;
  struct stat infoPlist;
  const QByteArray infoPath = path + "/Contents/Info.plist";
  return stat(infoPath.constData(), &infoPlist) == 0 && S_ISREG(infoPlist.st_mode) ? 3 : 2;
}

CFStringRef bundleName(CFStringRef inPath) {
  CFContainer<CFURLRef> url(CFURLCreateWithFileSystemPath(kCFAllocatorDefault, inPath, kCFURLPOSIXPathStyle, true));
  CFContainer<CFBundleRef> bundle(url.Get() ? CFBundleCreate(kCFAllocatorDefault, url.Get()) : NULL);
  if (bundle.Get()) {
    CFTypeRef infoName = CFBundleGetValueForInfoDictionaryKey(bundle.Get(), kCFBundleNameKey);
    if (infoName && CFGetTypeID(infoName) != CFStringGetTypeID()) infoName = NULL;
    // The InfoPlist table's name, else the Info.plist one; the key itself means neither.
    CFCS name(CFBundleCopyLocalizedString(bundle.Get(), kCFBundleNameKey, static_cast<CFStringRef>(infoName),
                                          CFSTR("InfoPlist")));
    const bool found = infoName || CFStringCompare(name.Get(), kCFBundleNameKey, 0) != kCFCompareEqualTo;
    if (found && CFStringGetLength(name.Get()) > 0) return Borrowed(name.CopyRef());
  }
  return Borrowed(LastComponentWithoutExtension(QStringFromCFString(inPath)));
}

CFStringRef stringWithOSType(OSType inType) {
  const UInt8 bytes[4] = {UInt8(inType >> 24), UInt8(inType >> 16), UInt8(inType >> 8), UInt8(inType)};
  return Borrowed(CFStringCreateWithBytes(kCFAllocatorDefault, bytes, 4, kCFStringEncodingMacRoman, false));
}

OSType osType(CFStringRef inString) {
  UInt8 bytes[4] = {0, 0, 0, 0};
  const CFIndex length = inString ? CFStringGetLength(inString) : 0;
  if (length > 0)
    CFStringGetBytes(inString, CFRangeMake(0, length < 4 ? length : 4), kCFStringEncodingMacRoman, 0, false, bytes, 4,
                     NULL);
  return OSType(bytes[0]) << 24 | OSType(bytes[1]) << 16 | OSType(bytes[2]) << 8 | OSType(bytes[3]);
}

CFStringRef encodeURLField(CFStringRef inString) {
  QString out;
  for (char byte : QStringFromCFString(inString).toUtf8()) {
    if (IsURLFieldByte(byte))
      out += QLatin1Char(byte);
    else
      out += QStringLiteral("%%1").arg(uint(UInt8(byte)), 2, 16, QLatin1Char('0')).toUpper();
  }
  return Borrowed(out);
}

CFStringRef decodeURLField(CFStringRef inString) {
  const QByteArray in = QStringFromCFString(inString).toUtf8();
  QByteArray bytes;
  bytes.reserve(in.size());
  for (qsizetype i = 0; i < in.size(); ++i) {
    const int high = in[i] == '%' && i + 2 < in.size() ? HexDigit(in[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(in[i + 2]) : -1;
    if (low < 0) {
      bytes += in[i];
      continue;
    }
    bytes += char(high << 4 | low);
    i += 2;
  }
  // What encodeURLField wrote comes back as the same text; other bytes one character each.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  QString text = utf8(bytes);
  if (utf8.hasError()) text = QString::fromLatin1(bytes);
  return Borrowed(text);
}

CFStringRef encodeHTML(CFStringRef inString) {
  QString out;
  for (char32_t c : QStringFromCFString(inString).toUcs4()) {
    if (IsHTMLPlainCharacter(c))
      out += QChar(c);
    else
      out += QStringLiteral("&#%1;").arg(uint(c));
  }
  return Borrowed(out);
}

bool equalToStringIgnoringDotDotDot(CFStringRef inString, CFStringRef inOther) {
  return WithEllipses(inString) == WithEllipses(inOther);
}

bool equalToStringAllowingOrAndIgnoringDotDotDot(CFStringRef inString, CFStringRef inOther) {
  if (equalToStringIgnoringDotDotDot(inString, inOther)) return true;
  const QString other = QStringFromCFString(inOther);
  if (!other.contains('|')) return false;
  const QString mine = WithEllipses(inString);
  for (QString alternative : other.split('|'))
    if (mine == alternative.replace(QStringLiteral("..."), QStringLiteral("\u2026"))) return true;
  return false;
}

CFStringRef stringWithoutSortingCharacters(CFStringRef inString) {
  const QString text = QStringFromCFString(inString);
  if (text.size() < 4 || text[2] != ')' || text[0] == '(') return inString;
  // ")" with a combining mark after it is no prefix: cutting there would strand the mark.
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
  graphemes.setPosition(3);
  if (!graphemes.isAtBoundary()) return inString;
  return Borrowed(text.mid(3));
}

CFStringRef stringWithTimeInSeconds(unsigned inSeconds) {
  struct Unit {
    unsigned seconds;
    CFStringRef one;
    CFStringRef many;
  };
  const Unit units[] = {{1, CFSTR("UnitsIn1Second"), CFSTR("UnitsInSeconds")},
                        {60, CFSTR("UnitsIn1Minute"), CFSTR("UnitsInMinutes")},
                        {3600, CFSTR("UnitsIn1Hour"), CFSTR("UnitsInHours")},
                        {86400, CFSTR("UnitsIn1Day"), CFSTR("UnitsInDays")}};
  // The largest unit of which the seconds are a multiple (days for 0).
  size_t chosen = 0;
  while (chosen + 1 < std::size(units) && inSeconds % units[chosen + 1].seconds == 0) ++chosen;
  const Unit& unit = units[chosen];
  const unsigned count = inSeconds / unit.seconds;
  return Borrowed(CreateStringWithFormat(localized(count == 1 ? unit.one : unit.many), count));
}

CFStringRef uuidString() { return Borrowed(CreateUUIDString()); }

}  // namespace NSStringZXExtension

namespace NSMutableStringZXExtension {

CFIndex replaceOccurrencesOfString(CFMutableStringRef inString, CFStringRef inTarget, CFStringRef inReplacement,
                                   CFStringCompareFlags inOptions) {
  return inString->FindAndReplace(inTarget, inReplacement, inOptions);
}

}  // namespace NSMutableStringZXExtension
