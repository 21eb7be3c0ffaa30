#include "Utility/ZXOpen.h"

#include <QDesktopServices>
#include <QUrl>

#include "CoreFoundation/CFBundle.h"
#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/CFURL.h"
#include "CFMethods/CFContainer.h"

bool ZXOpen(CFURLRef inURL) { return inURL && ZXOpenURL(CFURLGetString(inURL)); }

bool ZXOpenURL(CFStringRef inURLString) {
  if (!inURLString) return false;
  const QUrl url(QStringFromCFString(inURLString));
  return url.isValid() && QDesktopServices::openUrl(url);
}

bool ZXOpenKeyedURL(CFStringRef inKey) {
  CFBundleRef bundle = CFBundleGetMainBundle();
  if (!bundle || !inKey) return false;
  CFCS text(CFBundleCopyLocalizedString(bundle, inKey, CFSTR(""), NULL));
  return ZXOpenURL(text.Get());
}
