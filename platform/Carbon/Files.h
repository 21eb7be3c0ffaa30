// File references with the File Manager call shapes, on POSIX files.
#pragma once

#include "CFBase.h"

// Identifies a file system object: its device and inode, and the path it was found at.
// Plain data of a fixed size, so it can be copied and stored like the original.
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

enum : OSErr {
  fnfErr = -43,
  dirNFErr = -120,
  nsvErr = -35,
  ioErr = -36,
  bdNamErr = -37,
  permErr = -54,
  dupFNErr = -48,
  wrPermErr = -61,
  afpAccessDenied = -5000,
};

// Fills the reference from a POSIX path (UTF-8); fnfErr when nothing is there.
OSStatus FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory);
// The path the reference was made from; fnfErr when it no longer names the same object
// (then the object is looked for again by identity where the file system allows).
OSStatus FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 pathBufferSize);
// noErr when both name the same object, else diffVolErr or fnfErr-style codes.
OSErr FSCompareFSRefs(const FSRef* ref1, const FSRef* ref2);
enum : OSErr { diffVolErr = -1303, errFSRefsDifferent = -1420 };

Boolean CFURLGetFSRef(CFURLRef url, FSRef* fsRef);
CFURLRef CFURLCreateFromFSRef(CFAllocatorRef allocator, const FSRef* fsRef);
