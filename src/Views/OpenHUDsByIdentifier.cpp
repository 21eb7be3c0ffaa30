#include "Views/OpenHUDsByIdentifier.h"

#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/CFUUID.h"

std::string OpenHUDKey(CFUUIDRef inIdentifier) {
  CFCS text(CFUUIDCreateString(nullptr, inIdentifier));
  return QStringFromCFString(text.Get()).toStdString();
}
