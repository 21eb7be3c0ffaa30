// The File Manager's call shapes on POSIX files: references, names, catalog information,
// creation, deletion, exchange of two files and data-fork access.
#pragma once

#include "CoreFoundation/CFBase.h"

// Identifies a file system object: its device and inode, and the path it was found at.
// Plain data of a fixed size, so it can be copied and stored like the original.
// A reference is valid while its path still leads to the same object; links are never
// followed through a reference (a reference to a link names the link itself).
struct FSRef {
  UInt64 device;
  UInt64 inode;
  UInt32 pathID;  // index into the process's table of paths (0: none)
  UInt8 reserved[60];
};

struct HFSUniStr255 {
  UInt16 length;
  UniChar unicode[255];
};

typedef SInt16 FSVolumeRefNum;
typedef SInt32 FSIORefNum;
typedef UInt32 FSCatalogInfoBitmap;
typedef UInt32 UniCharCount;
typedef UInt32 TextEncoding;

enum : TextEncoding { kTextEncodingUnknown = 0xFFFF };

enum : OSErr {
  dskFulErr = -34,
  nsvErr = -35,
  ioErr = -36,
  bdNamErr = -37,
  eofErr = -39,
  posErr = -40,
  tmfoErr = -42,
  fnfErr = -43,
  wPrErr = -44,
  fBsyErr = -47,
  dupFNErr = -48,
  opWrErr = -49,
  rfNumErr = -51,
  permErr = -54,
  wrPermErr = -61,
  dirNFErr = -120,
  notAFileErr = -1302,
  diffVolErr = -1303,
  fsDataTooBigErr = -1310,
  errFSBadFSRef = -1401,
  errFSNotAFolder = -1407,
  errFSForkNotFound = -1409,
  errFSBadPosMode = -1412,
  errFSRefsDifferent = -1420,
  errFSOperationNotSupported = -1426,
  afpAccessDenied = -5000,
};

// Fills the reference from a POSIX path (UTF-8); every link on the way, the last one
// included, is resolved, so the reference names the real object. fnfErr when nothing is there.
OSStatus FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory);
enum : OptionBits { kFSPathMakeRefDefaultOptions = 0, kFSPathMakeRefDoNotFollowLeafSymlink = 1 };
OSStatus FSPathMakeRefWithOptions(const UInt8* path, OptionBits options, FSRef* ref, Boolean* isDirectory);
// The path of the object; fnfErr when the path no longer leads to the same object (moved,
// deleted or replaced).
OSStatus FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 pathBufferSize);
// noErr when both name the same object, diffVolErr for different volumes, else errFSRefsDifferent.
OSErr FSCompareFSRefs(const FSRef* ref1, const FSRef* ref2);

Boolean CFURLGetFSRef(CFURLRef url, FSRef* fsRef);
CFURLRef CFURLCreateFromFSRef(CFAllocatorRef allocator, const FSRef* fsRef);

// The item `name` inside the folder `parentRef`. A name must be one path component: empty
// names, "." and "..", and names holding "/" or NUL are bdNamErr.
OSErr FSMakeFSRefUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                         TextEncoding textEncodingHint, FSRef* newRef);

// The Finder's information about a file: type and creator first.
struct FileInfo {
  OSType fileType;
  OSType fileCreator;
  UInt16 finderFlags;
  struct {
    SInt16 v;
    SInt16 h;
  } location;
  UInt16 reservedField;
};
static_assert(sizeof(FileInfo) == 16, "the Finder information is a 16-byte record");

enum : FSCatalogInfoBitmap {
  kFSCatInfoNone = 0,
  kFSCatInfoNodeFlags = 0x00000002,
  kFSCatInfoVolume = 0x00000004,
  kFSCatInfoFinderInfo = 0x00000800,
  kFSCatInfoDataSizes = 0x00004000,
};
enum : UInt16 { kFSNodeIsDirectoryMask = 0x0010 };

// The part of the catalog record that this platform has.
struct FSCatalogInfo {
  UInt16 nodeFlags;
  FSVolumeRefNum volume;
  UInt8 finderInfo[16];  // a FileInfo; kept in an extended attribute of the file
  UInt64 dataLogicalSize;
};

// Creates the item exclusively: a file with mode 0600, a folder with mode 0700; links are
// never followed. dupFNErr when anything of that name exists already.
OSErr FSCreateFileUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                          FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo, FSRef* newRef);
OSErr FSCreateDirectoryUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                               FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo, FSRef* newRef);

// Any of catalogInfo, outName and parentRef may be NULL. The parent of "/" is fnfErr.
OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                       HFSUniStr255* outName, FSRef* parentRef);
// Only the Finder information can be set; a file system without extended attributes
// answers errFSOperationNotSupported.
OSErr FSSetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo);

// A file, a link or an empty folder (fBsyErr for a folder that is not empty).
OSErr FSDeleteObject(const FSRef* ref);

// Gives the object a new name in its own folder and makes newRef (may be NULL) for it there.
// An existing item of that name is never replaced: dupFNErr.
OSErr FSRenameUnicode(const FSRef* ref, UniCharCount nameLength, const UniChar* name, TextEncoding textEncodingHint,
                      FSRef* newRef);

// Swaps the two objects between their paths in one step, after writing both to disk: each
// path then leads to the other's object. References name objects, so a reference made
// before the exchange follows its object to the other path; make new ones from the paths.
// Where the file system cannot swap in one step, destRef's object is first linked aside and
// the swap made with renames, so that destRef's path always has a file.
OSErr FSExchangeObjects(const FSRef* ref, const FSRef* destRef);

// Forks: only the data fork exists, its name is empty.
OSErr FSGetDataForkName(HFSUniStr255* dataForkName);

enum : SInt8 { fsCurPerm = 0, fsRdPerm = 1, fsWrPerm = 2, fsRdWrPerm = 3 };
enum : UInt16 { fsAtMark = 0, fsFromStart = 1, fsFromLEOF = 2, fsFromMark = 3 };

OSErr FSOpenFork(const FSRef* ref, UniCharCount forkNameLength, const UniChar* forkName, SInt8 permissions,
                 FSIORefNum* forkRefNum);
// eofErr when fewer bytes than requested could be read; actualCount has what was read.
OSErr FSReadFork(FSIORefNum forkRefNum, UInt16 positionMode, SInt64 positionOffset, ByteCount requestCount,
                 void* buffer, ByteCount* actualCount);
OSErr FSWriteFork(FSIORefNum forkRefNum, UInt16 positionMode, SInt64 positionOffset, ByteCount requestCount,
                  const void* buffer, ByteCount* actualCount);
OSErr FSGetForkPosition(FSIORefNum forkRefNum, SInt64* position);
// posErr for a position before the start or past the end.
OSErr FSSetForkPosition(FSIORefNum forkRefNum, UInt16 positionMode, SInt64 positionOffset);
OSErr FSGetForkSize(FSIORefNum forkRefNum, SInt64* forkSize);
OSErr FSSetForkSize(FSIORefNum forkRefNum, UInt16 positionMode, SInt64 positionOffset);
// Writes the fork's data to the disk.
OSErr FSFlushFork(FSIORefNum forkRefNum);
OSErr FSCloseFork(FSIORefNum forkRefNum);

// Moves the item into the freedesktop Trash of its volume (the home Trash for the user's own
// volume), under its own name or, when that is taken, "<base>.<n><extension>", with a
// .trashinfo record of its path and the time. `target` receives the trashed item.
enum : OptionBits { kFSFileOperationDefaultOptions = 0 };
OSStatus FSMoveObjectToTrashSync(const FSRef* source, FSRef* target, OptionBits options);
// A new empty file `name` in the Trash of the item's volume, its name reserved as
// FSMoveObjectToTrashSync reserves one: the .trashinfo record of the item's path first.
// dupFNErr when the name is taken. Where the volume has no Trash, the file is made in the
// item's own folder, as folders looked up by volume fall back to it.
OSStatus FSCreateFileInTrashUnicode(const FSRef* item, UniCharCount nameLength, const UniChar* name, FSRef* newRef);
