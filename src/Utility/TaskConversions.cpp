#include "Utility/TaskConversions.h"

#include <QStringDecoder>

#include "CoreFoundation/CFArray.h"
#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/CFString.h"

std::string UTF8ArgumentOf(CFStringRef inString) {
  return inString ? QStringFromCFString(inString).toStdString() : std::string();
}

std::vector<std::string> UTF8ArgumentsOf(CFArrayRef inArguments) {
  std::vector<std::string> out;
  if (!inArguments) return out;
  for (CFIndex i = 0; i < CFArrayGetCount(inArguments); ++i) {
    CFTypeRef value = CFArrayGetValueAtIndex(inArguments, i);
    if (value && CFGetTypeID(value) == CFStringGetTypeID()) out.push_back(UTF8ArgumentOf(static_cast<CFStringRef>(value)));
  }
  return out;
}

CFArrayRef CreateArgumentArray(va_list inArguments) {
  CFMutableArrayRef array = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  while (CFStringRef argument = va_arg(inArguments, CFStringRef)) CFArrayAppendValue(array, argument);
  return array;
}

CFStringRef CreateChunkText(const QByteArray& inChunk) {
  if (inChunk.isEmpty()) return NULL;
  QStringDecoder decoder(QStringDecoder::Utf8);
  QString text = decoder.decode(inChunk);
  if (decoder.hasError()) return NULL;
  // A log line ends where the chunk's own last line ends.
  while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
  return text.isEmpty() ? NULL : CFStringCreateWithQString(text);
}
