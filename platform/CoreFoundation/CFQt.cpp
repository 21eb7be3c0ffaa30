#include "CoreFoundation/CFQt.h"

#include "CoreFoundation/internal/CFStringInternal.h"

QString QStringFromCFString(CFStringRef string) {
  if (!string) return QString();
  const std::u16string_view units = qvcf::Characters(string);
  if (units.empty()) return QString(QLatin1String(""));
  return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
}

CFStringRef CFStringCreateWithQString(const QString& string) {
  return qvcf::CreateStringFromUTF16(
      std::u16string(reinterpret_cast<const char16_t*>(string.constData()), static_cast<size_t>(string.size())));
}
