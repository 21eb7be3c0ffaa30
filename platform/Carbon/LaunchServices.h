// Launch Services on the desktop layer. An application is a .desktop entry of the XDG
// application directories: its desktop-file id stands where the bundle identifier stands and
// its path where the application file stands. A program without an entry is its executable.
// Creator codes and file types do not exist here: they are always 0.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "Carbon/Files.h"
#include "Carbon/Processes.h"

enum : OSStatus { kLSApplicationNotFoundErr = -10814, kLSLaunchFailedErr = -10810 };

typedef OptionBits LSRolesMask;
enum : LSRolesMask { kLSRolesNone = 1, kLSRolesViewer = 2, kLSRolesEditor = 4, kLSRolesShell = 8, kLSRolesAll = 0xFFFFFFFF };

typedef OptionBits LSRequestedInfo;
enum : LSRequestedInfo { kLSRequestTypeCreator = 2, kLSRequestAllFlags = 16, kLSRequestAllInfo = 0xFFFFFFFF };

typedef OptionBits LSItemInfoFlags;
enum : LSItemInfoFlags { kLSItemInfoIsPlainFile = 1, kLSItemInfoIsPackage = 2, kLSItemInfoIsApplication = 4, kLSItemInfoIsContainer = 8 };

struct LSItemInfoRecord {
  LSItemInfoFlags flags;
  OSType filetype;
  OSType creator;
  CFStringRef extension;  // never set
};

// Any existing item: its flags, and 0 for type and creator. fnfErr when nothing is there.
OSStatus LSCopyItemInfoForRef(const FSRef* inItemRef, LSRequestedInfo inWhichInfo, LSItemInfoRecord* outItemInfo);

// The installed entry whose desktop-file id is inBundleID; the creator and name are not used.
// Either output may be NULL; the caller releases the URL.
OSStatus LSFindApplicationForInfo(OSType inCreator, CFStringRef inBundleID, CFStringRef inName, FSRef* outAppRef,
                                  CFURLRef* outAppURL);

// Opens applications: a .desktop entry, an executable file or an application bundle folder
// (<Name>.app with Contents/Info.plist naming its executable). An application that is running
// already is brought to the front; any other is started, detached, with no arguments. Other
// items are kLSApplicationNotFoundErr. The role and parameters are accepted and not used;
// outPSNs receives the processes brought forward or started, when given.
OSStatus LSOpenItemsWithRole(const FSRef* inItems, CFIndex inItemCount, LSRolesMask inRole, const void* inAEParam,
                             const void* inAppParams, ProcessSerialNumber* outPSNs, CFIndex inMaxPSNCount);
typedef OptionBits LSLaunchFlags;
enum : LSLaunchFlags {
  kLSLaunchDefaults = 0x1,
  kLSLaunchDontSwitch = 0x200,
  kLSLaunchNoParams = 0x800,
  kLSLaunchStartClassic = 0x20000,
};
struct LSApplicationParameters {
  CFIndex version;  // 0
  LSLaunchFlags flags;
  const FSRef* application;
  void* asyncLaunchRefCon;     // not used
  CFDictionaryRef environment;  // not used
  CFArrayRef argv;              // not used
  const void* initialEvent;     // not used
};
// Opens an application whether it runs or not, so that a running one opens a window again: an
// entry that is D-Bus activatable is activated over org.freedesktop.Application, any other
// application is started through its Exec line (single-instance programs hand that on to the
// instance that runs). outPSN, when given, receives the started process, {0, 0} for an
// activation over the bus.
OSStatus LSOpenApplication(const LSApplicationParameters* inAppParams, ProcessSerialNumber* outPSN);
// Opens an item: an application as LSOpenItemsWithRole does, any other file with the default
// application for its type, through that entry's Exec line. kLSApplicationNotFoundErr when no
// application opens it; outLaunchedRef is not set.
OSStatus LSOpenFSRef(const FSRef* inRef, FSRef* outLaunchedRef);
// A file URL as LSOpenFSRef; any other URL with the default application for its scheme.
OSStatus LSOpenCFURLRef(CFURLRef inURL, CFURLRef* outLaunchedURL);
// The entry of the default application for the URL (a file by its type, else by its scheme);
// kLSApplicationNotFoundErr when there is none. The roles are not used; either output may be
// NULL, and the caller releases the URL.
OSStatus LSGetApplicationForURL(CFURLRef inURL, LSRolesMask inRoleMask, FSRef* outAppRef, CFURLRef* outAppURL);

// The bundle identifier an application file stands for: the desktop-file id of a .desktop
// entry (the index's id for one of its directories, else the file name); NULL for any other
// file. The caller releases it.
CFStringRef CopyApplicationBundleIdentifier(const FSRef* inApplication);

// The four characters of the text as a code, 0 unless the text has exactly four characters of
// one byte each.
OSType UTGetOSTypeFromString(CFStringRef inString);
