#include "XCAF/XLogLineText.h"

#include <QString>
#include <cstdio>

namespace {

constexpr char16_t kReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(char16_t inUnit) { return inUnit >= 0xD800 && inUnit <= 0xDBFF; }
bool IsLowSurrogate(char16_t inUnit) { return inUnit >= 0xDC00 && inUnit <= 0xDFFF; }

// What a viewer or terminal may take for the end of a line or a command.
bool NeedsEscape(char32_t inCodePoint) {
  return (inCodePoint < 0x20 && inCodePoint != '\t') || inCodePoint == 0x7F || inCodePoint == 0x85 ||
         inCodePoint == 0x2028 || inCodePoint == 0x2029;
}

std::u16string Escape(char32_t inCodePoint) {
  if (inCodePoint == '\n') return u"\\n";
  if (inCodePoint == '\r') return u"\\r";
  char text[8];
  std::snprintf(text, sizeof text, inCodePoint < 0x100 ? "\\x%02X" : "\\u%04X", static_cast<unsigned>(inCodePoint));
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::size_t UTF8Length(char32_t inCodePoint) {
  return inCodePoint < 0x80 ? 1 : inCodePoint < 0x800 ? 2 : inCodePoint < 0x10000 ? 3 : 4;
}

}  // namespace

std::string XLogLineText(CFStringRef inMessage) {
  const CFIndex length = inMessage ? CFStringGetLength(inMessage) : 0;
  std::u16string units(static_cast<std::size_t>(length), u'\0');
  if (length > 0) CFStringGetCharacters(inMessage, CFRangeMake(0, length), reinterpret_cast<UniChar*>(units.data()));

  std::u16string kept;
  std::size_t keptBytes = 0, cutBytes = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    std::u16string piece(1, units[i]);
    char32_t codePoint = units[i];
    if (IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      codePoint = 0x10000 + ((char32_t(units[i]) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
      piece += units[++i];
    } else if (IsHighSurrogate(units[i]) || IsLowSurrogate(units[i])) {
      codePoint = kReplacementCharacter;
      piece[0] = kReplacementCharacter;
    }
    std::size_t bytes = UTF8Length(codePoint);
    if (NeedsEscape(codePoint)) {
      piece = Escape(codePoint);
      bytes = piece.size();
    }
    // Once something is cut, everything after it is too: a line never skips text in between.
    if (cutBytes == 0 && keptBytes + bytes <= kXLogLineMaxBytes) {
      kept += piece;
      keptBytes += bytes;
    } else {
      cutBytes += bytes;
    }
  }

  std::string text = QString::fromUtf16(kept.data(), static_cast<qsizetype>(kept.size())).toStdString();
  if (cutBytes > 0) text += "\xE2\x80\xA6(cut, " + std::to_string(cutBytes) + " bytes)";
  return text;
}
