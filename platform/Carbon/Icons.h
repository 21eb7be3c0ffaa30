// Icon Services: counted icon references by (creator, type), by file and by kind of file,
// backed by Qt icons. System icons (creator 'macs') and file icons come from the freedesktop
// icon theme, with the widget style's standard icons where the theme has none; icons
// registered from files are read from image files of any format Qt reads (SVG, PNG, ...),
// recognised by their contents.
#pragma once

#include <QIcon>

#include "CoreFoundation/CFBase.h"
#include "Carbon/Files.h"
#include "Carbon/OSTypes.h"

struct OpaqueIconRef;
typedef OpaqueIconRef* IconRef;

typedef UInt32 IconServicesUsageFlags;
enum : IconServicesUsageFlags { kIconServicesNormalUsageFlag = 0 };

enum : OSErr { invalidIconRefErr = -2580, noSuchIconErr = -2581, noIconDataAvailableErr = -2582 };

enum : OSType { kSystemIconsCreator = MakeOSType("macs") };

// Every successful call hands the caller one reference, released with ReleaseIconRef.
OSErr AcquireIconRef(IconRef theIconRef);
OSErr ReleaseIconRef(IconRef theIconRef);

// The icon registered under (creator, type), else the system icon of that type for creator
// 'macs', else the one icon that stands for every signature nothing declares (always the
// same IconRef). vRefNum is accepted and not used.
OSErr GetIconRef(SInt16 vRefNum, OSType creator, OSType iconType, IconRef* theIconRef);

// Reads the image file and registers it under (creator, type), replacing an earlier one.
// noIconDataAvailableErr when the file holds no image Qt can read.
OSErr RegisterIconRefFromFSRef(OSType creator, OSType iconType, const FSRef* iconFile, IconRef* theIconRef);

// The registered or system icon of (creator, type); else the theme's icon for the MIME type,
// or for the type of files with the extension (no dot); else the stand-in of GetIconRef.
OSStatus GetIconRefFromTypeInfo(OSType inCreator, OSType inType, CFStringRef inExtension, CFStringRef inMIMEType,
                                IconServicesUsageFlags inUsageFlags, IconRef* outIconRef);

// An application's .desktop file gives the icon its Icon key names (a theme name, else a
// file of /usr/share/pixmaps, or an absolute path); any other item the theme's icon of its
// MIME type (folders the style's folder icon besides); else the stand-in of GetIconRef.
// The name, catalog information and label arguments are accepted and not used.
OSErr GetIconRefFromFileInfo(const FSRef* inRef, UniCharCount inFileNameLength, const UniChar* inFileName,
                             FSCatalogInfoBitmap inWhichInfo, const FSCatalogInfo* inCatalogInfo,
                             IconServicesUsageFlags inUsageFlags, IconRef* outIconRef, SInt16* outLabel);

// The icon's image, for drawing; a null icon for NULL.
QIcon QIconFromIconRef(IconRef inIconRef);
