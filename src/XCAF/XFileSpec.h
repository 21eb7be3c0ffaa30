// One existing file or folder, named by its File Manager reference, with every file-level
// operation the system needs. Every constructor fills the reference or throws XException.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "Carbon/Files.h"
#include "Carbon/Folders.h"

class XFileSpec {
 public:
  // Create modes: what to do when the named item is missing (any other item is taken as it is).
  enum : UInt32 { kMustExist = 0, kCreateFile = 1, kCreateFolder = 2 };

  // The named item inside a standard folder (created when missing).
  XFileSpec(SInt16 inDomain, OSType inFolderType, CFStringRef inName, UInt32 inCreateMode);
  XFileSpec(const FSRef* inParentDir, CFStringRef inFileName, UInt32 inCreateMode);
  // With a create mode other than kMustExist the URL's folder must exist.
  XFileSpec(CFURLRef url, UInt32 inCreateMode);
  // Wraps a reference another operation made, unchecked.
  explicit XFileSpec(const FSRef& inFileRef);
  XFileSpec(const XFileSpec& inOther) = default;
  XFileSpec& operator=(const XFileSpec& inOther) = default;
  virtual ~XFileSpec();

  // Never throw: a failure is logged and answered with false.
  virtual bool Delete();
  virtual bool MoveToTrash();
  // A new name in the same folder; an item that already has the name is never replaced. The
  // reference follows the item.
  virtual bool Rename(CFStringRef inNewName);

  static void FindFolder(SInt16 inDomain, OSType inFolderType, FSRef* outRef);

  const FSRef* GetFSRef() const { return &mFileRef; }
  CFURLRef CopyURL() const;
  CFDataRef CopyData() const;
  CFPropertyListRef CopyPropertyList() const;
  CFStringRef CopyPOSIXPath() const;
  CFStringRef CopyHFSPath() const;
  // The path as one shell word.
  CFStringRef CopyQuotedPOSIXPath() const;

  void GetParent(FSRef* outParent) const;
  FSVolumeRefNum GetVolume() const;
  // The folder of that type on this item's volume, else this item's own folder.
  void FindFolderOnVolume(OSType inFolderType, FSRef* outFolder) const;

  void GetFinderInfo(FileInfo* outInfo) const;
  void SetFinderInfo(const FileInfo& inInfo);
  void SetCreatorAndType(OSType inCreator, OSType inType);

  // Never fail: "Unknown" stands for a name that cannot be read.
  void GetHFSName(HFSUniStr255* outName) const;
  CFStringRef CopyName() const;
  CFStringRef CopyDisplayName() const;

  FSIORefNum OpenDataFork(SInt8 inPermission) const;

  // A new, just created, empty file beside this item's name: "<base><suffix><extension>",
  // within the file system's 255 bytes, in the folder of that type on this item's volume. A
  // NULL suffix names the writing process ("-<pid>-<start time>-<UUID>") and first removes the
  // folder's temporaries of that form whose writer has ended.
  XFileSpec* NewTemporarySpec(OSType inFolderType, CFStringRef inSuffix) const;
  // A new empty file in the Trash under this item's name or "<base> <n><extension>", reserved
  // by its Trash record; NULL when none of the 1000 names is free.
  XFileSpec* NewUniqueTrashSpec() const;

  // Replaces the contents through a temporary file exchanged with this one; the file itself
  // is never written in place.
  void WriteDataSafely(CFDataRef inData);
  void WritePropertyList(CFPropertyListRef inPropertyList);

 protected:
  // Swaps the contents of the two items; each keeps its path, and both references are made
  // anew for what their paths hold afterwards.
  OSErr ExchangeContentsWith(XFileSpec& inOther);

  FSRef mFileRef;

 private:
  CFStringRef CopyNameWithSuffix(CFStringRef inSuffix) const;
  void MakeFileRef(const FSRef* inParentDir, const HFSUniStr255* inFileName, UInt32 inCreateMode);
  bool LogFailure(CFStringRef inVerb, OSErr inError) const;
};
