// The system icons (creator 'macs') as freedesktop icon-theme names, each with the widget
// style's standard icon for a desktop without a theme.
#include <QApplication>

#include <vector>

#include "Carbon/internal/IconRefs.h"

namespace qvcarbon {

namespace {

struct SystemIconName {
  OSType type;
  QStringList themeNames;
  QStyle::StandardPixmap standard;
};

const std::vector<SystemIconName>& SystemIconNames() {
  static const auto* table = new std::vector<SystemIconName>{
      {MakeOSType("docu"), {"text-x-generic"}, QStyle::SP_FileIcon},
      {MakeOSType("APPL"), {"application-x-executable"}, QStyle::SP_ComputerIcon},
      {MakeOSType("fldr"), {"folder"}, QStyle::SP_DirIcon},
      {MakeOSType("caut"), {"dialog-warning"}, QStyle::SP_MessageBoxWarning},
      {MakeOSType("note"), {"dialog-information"}, QStyle::SP_MessageBoxInformation},
      {MakeOSType("stop"), {"dialog-error"}, QStyle::SP_MessageBoxCritical},
      {MakeOSType("trsh"), {"user-trash"}, QStyle::SP_TrashIcon},
      {MakeOSType("gwin"), {"preferences-system-windows", "window"}, QStyle::SP_DesktopIcon},
      {MakeOSType("gnet"), {"network-workgroup"}, QStyle::SP_DriveNetIcon},
      {MakeOSType("ilge"), {"text-html"}, QStyle::SP_FileLinkIcon},
      {MakeOSType("user"), {"avatar-default", "system-users"}, QStyle::SP_DirHomeIcon},
      {MakeOSType("root"), {"drive-harddisk"}, QStyle::SP_DriveHDIcon},
      {MakeOSType("ejec"), {"media-eject"}, QStyle::SP_DriveCDIcon},
      {MakeOSType("FNDR"), {"system-file-manager"}, QStyle::SP_DirIcon},
  };
  return *table;
}

}  // namespace

QIcon ThemeIcon(const QStringList& inNames, QStyle::StandardPixmap inStandard) {
  for (const QString& name : inNames)
    if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
  if (inStandard != QStyle::SP_CustomBase && qobject_cast<QApplication*>(QCoreApplication::instance()))
    return QApplication::style()->standardIcon(inStandard);
  return QIcon();
}

QIcon SystemIcon(OSType inType) {
  for (const SystemIconName& entry : SystemIconNames())
    if (entry.type == inType) return ThemeIcon(entry.themeNames, entry.standard);
  return QIcon();
}

}  // namespace qvcarbon
