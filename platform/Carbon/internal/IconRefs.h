// What the Icon Services stand-ins share.
#pragma once

#include <QIcon>
#include <QStringList>
#include <QStyle>

#include "Carbon/Icons.h"

namespace qvcarbon {

// A new reference of count one; NULL for a null icon.
IconRef NewIconRef(const QIcon& inIcon);
// Acquired references, or NULL.
IconRef CopyRegisteredIconRef(OSType inCreator, OSType inType);
IconRef CopyPlaceholderIconRef();

// The system icon of a 'macs' type; a null icon for a type we have none for.
QIcon SystemIcon(OSType inType);
// The first of the names that the current theme has, else the style's icon (while a
// QApplication runs; QStyle::SP_CustomBase for none), else a null icon.
QIcon ThemeIcon(const QStringList& inNames, QStyle::StandardPixmap inStandard = QStyle::SP_CustomBase);

}  // namespace qvcarbon
