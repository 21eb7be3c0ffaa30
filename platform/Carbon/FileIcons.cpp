// Icons of files and of kinds of files: .desktop Icon keys and the theme's MIME-type icons.
#include <sys/stat.h>

#include <QFileInfo>
#include <QMimeDatabase>

#include <string>

#include "CoreFoundation/CFString.h"
#include "CoreFoundation/CFQt.h"
#include "Carbon/internal/DesktopEntryFiles.h"
#include "Carbon/internal/FileReferences.h"
#include "Carbon/internal/IconRefs.h"

namespace {

QIcon MimeTypeIcon(const QMimeType& type, QStyle::StandardPixmap standard = QStyle::SP_CustomBase) {
  if (!type.isValid() || type.isDefault()) return qvcarbon::ThemeIcon({}, standard);
  return qvcarbon::ThemeIcon({type.iconName(), type.genericIconName()}, standard);
}

// The Icon key: an absolute file, a theme name, or a name in the unthemed pixmaps folder.
QIcon DesktopEntryIcon(const std::string& iconKey) {
  const QString key = QString::fromStdString(iconKey);
  if (key.isEmpty()) return QIcon();
  if (key.startsWith(QLatin1Char('/'))) return QFileInfo::exists(key) ? QIcon(key) : QIcon();
  if (QIcon::hasThemeIcon(key)) return QIcon::fromTheme(key);
  for (const char* extension : {".png", ".svg", ".xpm"}) {
    const QString file = QStringLiteral("/usr/share/pixmaps/") + key + QLatin1String(extension);
    if (QFileInfo::exists(file)) return QIcon(file);
  }
  return QIcon();
}

OSErr Deliver(const QIcon& icon, IconRef* outIconRef) {
  *outIconRef = icon.isNull() ? qvcarbon::CopyPlaceholderIconRef() : qvcarbon::NewIconRef(icon);
  return *outIconRef ? OSErr(noErr) : OSErr(noSuchIconErr);
}

}  // namespace

OSStatus GetIconRefFromTypeInfo(OSType inCreator, OSType inType, CFStringRef inExtension, CFStringRef inMIMEType,
                                IconServicesUsageFlags, IconRef* outIconRef) {
  if (!outIconRef) return paramErr;
  if ((*outIconRef = qvcarbon::CopyRegisteredIconRef(inCreator, inType))) return noErr;
  if (inCreator == kSystemIconsCreator) {
    if ((*outIconRef = qvcarbon::NewIconRef(qvcarbon::SystemIcon(inType)))) return noErr;
  }
  QMimeDatabase mimeTypes;
  QIcon icon;
  if (inMIMEType) icon = MimeTypeIcon(mimeTypes.mimeTypeForName(QStringFromCFString(inMIMEType)));
  if (icon.isNull() && inExtension && CFStringGetLength(inExtension) > 0)
    icon = MimeTypeIcon(mimeTypes.mimeTypeForFile(QStringLiteral("file.") + QStringFromCFString(inExtension),
                                                  QMimeDatabase::MatchExtension));
  return Deliver(icon, outIconRef);
}

OSErr GetIconRefFromFileInfo(const FSRef* inRef, UniCharCount, const UniChar*, FSCatalogInfoBitmap,
                             const FSCatalogInfo*, IconServicesUsageFlags, IconRef* outIconRef, SInt16* outLabel) {
  if (!outIconRef) return paramErr;
  *outIconRef = nullptr;
  if (outLabel) *outLabel = 0;
  std::string path;
  struct stat st;
  const OSErr err = qvcarbon::PathOfRef(inRef, &path, &st);
  if (err != noErr) return err;
  if (qvcarbon::IsDesktopEntryFile(path, st)) {
    const auto entry = qvcarbon::ReadDesktopEntryFile(path);
    return Deliver(entry ? DesktopEntryIcon(entry->icon) : QIcon(), outIconRef);
  }
  const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(path));
  return Deliver(MimeTypeIcon(type, S_ISDIR(st.st_mode) ? QStyle::SP_DirIcon : QStyle::SP_CustomBase), outIconRef);
}
