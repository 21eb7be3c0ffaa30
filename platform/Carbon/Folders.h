// The Folder Manager's lookup of standard folders, on the XDG base directories.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "Carbon/Files.h"
#include "Carbon/OSTypes.h"

// Domains stand where a volume reference number may stand.
enum : FSVolumeRefNum {
  kOnSystemDisk = -32768,
  kOnAppropriateDisk = -32767,
  kSystemDomain = -32766,
  kLocalDomain = -32765,
  kNetworkDomain = -32764,
  kUserDomain = -32763,
};

enum : Boolean { kDontCreateFolder = false, kCreateFolder = true };

enum : OSType {
  kPreferencesFolderType = MakeOSType("pref"),          // $XDG_CONFIG_HOME
  kLogsFolderType = MakeOSType("logs"),                 // $XDG_STATE_HOME
  kApplicationSupportFolderType = MakeOSType("asup"),   // $XDG_DATA_HOME
  kCachedDataFolderType = MakeOSType("cach"),           // $XDG_CACHE_HOME
  kTemporaryItemsFolderType = MakeOSType("utmp"),       // the user's private temporary folder
  kTemporaryFolderType = MakeOSType("temp"),            // the same
  kTrashFolderType = MakeOSType("trsh"),                // the files folder of the freedesktop Trash
  kApplicationsFolderType = MakeOSType("apps"),         // the XDG application directories
};

// The user's domain (and kOnAppropriateDisk, kOnSystemDisk) gives the user's folders; the
// local and system domains give only the system's application directories, the first and
// the last of $XDG_DATA_DIRS. A volume reference number (FSGetCatalogInfo) gives the folder
// of that type on that volume: the user's folder when it lies there, for the Trash the
// volume's own freedesktop Trash; else fnfErr.
// The temporary folder is $XDG_RUNTIME_DIR/quorvane, or /tmp/quorvane-<uid> without a
// usable runtime directory; either must be a folder of this user with mode 0700 (permErr).
OSErr FSFindFolder(FSVolumeRefNum vRefNum, OSType folderType, Boolean createFolder, FSRef* foundRef);
