#include "Notifications/NotificationUserInfo.h"

#include "CoreFoundation/CFData.h"
#include "CoreFoundation/CFDictionary.h"
#include "CoreFoundation/CFPropertyList.h"
#include "CoreFoundation/CFQt.h"

namespace qvnotify {

bool EncodeUserInfo(CFDictionaryRef userInfo, QByteArray& outBytes) {
  outBytes.clear();
  if (!userInfo) return true;
  if (CFGetTypeID(userInfo) != CFDictionaryGetTypeID()) return false;
  qvcf::OwnedRef xml(CFPropertyListCreateXMLData(kCFAllocatorDefault, userInfo));
  if (!xml) return false;
  const auto data = static_cast<CFDataRef>(xml.get());
  outBytes = QByteArray(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), qsizetype(CFDataGetLength(data)));
  return true;
}

bool DecodeUserInfo(const QByteArray& bytes, qvcf::OwnedRef& outUserInfo, QString& outError) {
  outUserInfo.reset();
  if (bytes.isEmpty()) return true;
  qvcf::OwnedRef data(
      CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.constData()), CFIndex(bytes.size())));
  CFStringRef error = nullptr;
  qvcf::OwnedRef value(CFPropertyListCreateFromXMLData(kCFAllocatorDefault, static_cast<CFDataRef>(data.get()),
                                                       kCFPropertyListImmutable, &error));
  if (!value) {
    outError = error ? QStringFromCFString(error) : QStringLiteral("not a property list");
    if (error) CFRelease(error);
    return false;
  }
  if (CFGetTypeID(value.get()) != CFDictionaryGetTypeID()) {
    outError = QStringLiteral("the property list is not a dictionary");
    return false;
  }
  outUserInfo = std::move(value);
  return true;
}

}  // namespace qvnotify
