#include "XCAF/XFileSpec.h"

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "CoreFoundation/CFData.h"
#include "CoreFoundation/CFPropertyList.h"
#include "CoreFoundation/CFURL.h"
#include "CFMethods/CFFunctions.h"
#include "Carbon/DisplayNames.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XException.h"
#include "CoreFoundation/internal/CFStringInternal.h"
#include "Carbon/internal/SafeSaveTemporaries.h"

namespace {

// Linux limits a file name to 255 bytes (UTF-8 here), which may be fewer than 255 UTF-16 units.
constexpr size_t kMaxNameBytes = 255;

// How many leading UTF-16 units of the string fit in ioRoom bytes of UTF-8 without ending
// inside a character; ioRoom loses the bytes they take.
CFIndex UnitsThatFit(CFStringRef inString, size_t& ioRoom) {
  const std::u16string_view units = qvcf::Characters(inString);
  size_t taken = 0;
  while (taken < units.size()) {
    const char16_t unit = units[taken];
    const bool pair =
        qvcf::IsHighSurrogate(unit) && taken + 1 < units.size() && qvcf::IsLowSurrogate(units[taken + 1]);
    // A lone surrogate counts as three bytes; the File Manager refuses it anyway.
    const size_t bytes = pair ? 4 : unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
    if (bytes > ioRoom) break;
    ioRoom -= bytes;
    taken += pair ? 2 : 1;
  }
  return static_cast<CFIndex>(taken);
}

CFStringRef CreateLeadingPartThatFits(CFStringRef inString, size_t& ioRoom) {
  return CFStringCreateWithSubstring(kCFAllocatorDefault, inString, CFRangeMake(0, UnitsThatFit(inString, ioRoom)));
}

// The File Manager's name record; a name too long for the file system is cut without notice.
void NameFromString(CFStringRef inName, HFSUniStr255* outName) {
  size_t room = kMaxNameBytes;
  outName->length = static_cast<UInt16>(UnitsThatFit(inName, room));
  CFStringGetCharacters(inName, CFRangeMake(0, outName->length), outName->unicode);
}

CFStringRef CopyPathInStyle(const XFileSpec& inSpec, CFURLPathStyle inStyle) {
  CFContainer<CFURLRef> url(inSpec.CopyURL());
  return CFURLCopyFileSystemPath(url.Get(), inStyle);
}

}  // namespace

XFileSpec::XFileSpec(SInt16 inDomain, OSType inFolderType, CFStringRef inName, UInt32 inCreateMode) : mFileRef() {
  HFSUniStr255 name;
  if (inName) NameFromString(inName, &name);
  FSRef folder;
  FindFolder(inDomain, inFolderType, &folder);
  MakeFileRef(&folder, inName ? &name : NULL, inCreateMode);
}

XFileSpec::XFileSpec(const FSRef* inParentDir, CFStringRef inFileName, UInt32 inCreateMode) : mFileRef() {
  HFSUniStr255 name;
  if (inFileName) NameFromString(inFileName, &name);
  MakeFileRef(inParentDir, inFileName ? &name : NULL, inCreateMode);
}

XFileSpec::XFileSpec(CFURLRef url, UInt32 inCreateMode) : mFileRef() {
  XThrowIfNot(url);
  if (inCreateMode == kMustExist) {
    XThrowIfNot(CFURLGetFSRef( url, &mFileRef ));
    return;
  }
  CFCS name(CFURLCopyLastPathComponent(url));
  CFContainer<CFURLRef> parentURL(CFURLCreateCopyDeletingLastPathComponent(kCFAllocatorDefault, url));
  const XFileSpec parent(parentURL.Get(), kMustExist);
  HFSUniStr255 unicodeName;
  if (name.IsValid()) NameFromString(name.Get(), &unicodeName);
  MakeFileRef(parent.GetFSRef(), name.IsValid() ? &unicodeName : NULL, inCreateMode);
}

XFileSpec::XFileSpec(const FSRef& inFileRef) : mFileRef(inFileRef) {}

XFileSpec::~XFileSpec() {}

void XFileSpec::MakeFileRef(const FSRef* inParentDir, const HFSUniStr255* inFileName, UInt32 inCreateMode) {
  if (inParentDir == NULL) {
    XAssert(inParentDir != NULL);
    XThrowOSStatus(paramErr, __FILE__, __LINE__);
  }
  if (inFileName == NULL) {
    XAssert(inFileName != NULL);
    XThrowOSStatus(paramErr, __FILE__, __LINE__);
  }
  OSErr err = FSMakeFSRefUnicode(inParentDir, inFileName->length, inFileName->unicode, kTextEncodingUnknown, &mFileRef);
  if (err == fnfErr && inCreateMode == kCreateFile)
    err = FSCreateFileUnicode(inParentDir, inFileName->length, inFileName->unicode, kFSCatInfoNone, NULL, &mFileRef);
  else if (err == fnfErr && inCreateMode == kCreateFolder)
    err = FSCreateDirectoryUnicode(inParentDir, inFileName->length, inFileName->unicode, kFSCatInfoNone, NULL,
                                   &mFileRef);
  XThrowIfError(err);
}

void XFileSpec::FindFolder(SInt16 inDomain, OSType inFolderType, FSRef* outRef) {
  XThrowIfError(FSFindFolder(inDomain, inFolderType, kCreateFolder, outRef));
}

CFURLRef XFileSpec::CopyURL() const {
  CFURLRef result = CFURLCreateFromFSRef(kCFAllocatorDefault, &mFileRef);
  XThrowIfNot(result != NULL);
  return result;
}

CFDataRef XFileSpec::CopyData() const {
  CFContainer<CFURLRef> url(CopyURL());
  CFDataRef data = NULL;
  SInt32 errorCode = 0;
  if (!CFURLCreateDataAndPropertiesFromResource(kCFAllocatorDefault, url.Get(), &data, NULL, NULL, &errorCode))
    XThrowOSStatus(errorCode ? errorCode : kCFURLUnknownError, __FILE__, __LINE__);
  return data;
}

CFPropertyListRef XFileSpec::CopyPropertyList() const {
  CFContainer<CFDataRef> data(CopyData());
  CFCS errorString;
  CFPropertyListRef result =
      CFPropertyListCreateFromXMLData(kCFAllocatorDefault, data.Get(), kCFPropertyListImmutable, &errorString.GetRef());
  if (!result) XThrow(errorString.IsValid() ? errorString.Get() : CFSTR("result != NULL"), kXExceptionFailedCheck);
  return result;
}

CFStringRef XFileSpec::CopyPOSIXPath() const { return CopyPathInStyle(*this, kCFURLPOSIXPathStyle); }

CFStringRef XFileSpec::CopyHFSPath() const { return CopyPathInStyle(*this, kCFURLHFSPathStyle); }

CFStringRef XFileSpec::CopyQuotedPOSIXPath() const {
  CFCS path(CopyPOSIXPath());
  CFContainer<CFMutableStringRef> quoted(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, path.Get()));
  // Close the quoted word, give the quote in double quotes, open a new quoted word.
  CFStringFindAndReplace(quoted.Get(), CFSTR("'"), CFSTR("'\"'\"'"), CFRangeMake(0, CFStringGetLength(quoted.Get())),
                         0);
  return CreateStringWithFormat(CFSTR("'%@'"), quoted.Get());
}

void XFileSpec::GetParent(FSRef* outParent) const {
  XThrowIfError(FSGetCatalogInfo(&mFileRef, kFSCatInfoNone, NULL, NULL, outParent));
}

FSVolumeRefNum XFileSpec::GetVolume() const {
  FSCatalogInfo info;
  XThrowIfError(FSGetCatalogInfo(&mFileRef, kFSCatInfoVolume, &info, NULL, NULL));
  return info.volume;
}

void XFileSpec::FindFolderOnVolume(OSType inFolderType, FSRef* outFolder) const {
  if (FSFindFolder(GetVolume(), inFolderType, kCreateFolder, outFolder) != noErr) GetParent(outFolder);
}

void XFileSpec::GetFinderInfo(FileInfo* outInfo) const {
  FSCatalogInfo info;
  XThrowIfError(FSGetCatalogInfo(&mFileRef, kFSCatInfoFinderInfo, &info, NULL, NULL));
  std::memcpy(outInfo, info.finderInfo, sizeof *outInfo);
}

void XFileSpec::SetFinderInfo(const FileInfo& inInfo) {
  FSCatalogInfo info;
  std::memcpy(info.finderInfo, &inInfo, sizeof inInfo);
  XThrowIfError(FSSetCatalogInfo(&mFileRef, kFSCatInfoFinderInfo, &info));
}

void XFileSpec::SetCreatorAndType(OSType inCreator, OSType inType) {
  FileInfo info;
  GetFinderInfo(&info);
  info.fileType = inType;
  info.fileCreator = inCreator;
  SetFinderInfo(info);
}

void XFileSpec::GetHFSName(HFSUniStr255* outName) const {
  if (FSGetCatalogInfo(&mFileRef, kFSCatInfoNone, NULL, outName, NULL) == noErr) return;
  static const char kUnknown[] = "Unknown";
  outName->length = sizeof kUnknown - 1;
  for (UInt16 i = 0; i < outName->length; ++i) outName->unicode[i] = static_cast<UniChar>(kUnknown[i]);
}

CFStringRef XFileSpec::CopyName() const {
  HFSUniStr255 name;
  GetHFSName(&name);
  return CreateStringFromHFSUniStr255(name);
}

CFStringRef XFileSpec::CopyDisplayName() const {
  CFStringRef name = NULL;
  if (LSCopyDisplayNameForRef(&mFileRef, &name) == noErr && name) return name;
  return CopyName();
}

FSIORefNum XFileSpec::OpenDataFork(SInt8 inPermission) const {
  HFSUniStr255 forkName;
  XThrowIfError(FSGetDataForkName(&forkName));
  FSIORefNum fork = -1;
  XThrowIfError(FSOpenFork(&mFileRef, forkName.length, forkName.unicode, inPermission, &fork));
  return fork;
}

bool XFileSpec::LogFailure(CFStringRef inVerb, OSErr inError) const {
  if (inError == noErr) return true;
  CFCS path;
  try {
    path.Adopt(CopyPOSIXPath());
  } catch (const XException&) {
  }
  XLog("always", CFSTR("Failed to %@ file %@ with error %d"), inVerb, path.IsValid() ? path.Get() : CFSTR("Unknown"),
       static_cast<int>(inError));
  return false;
}

bool XFileSpec::Delete() { return LogFailure(CFSTR("delete"), FSDeleteObject(&mFileRef)); }

bool XFileSpec::Rename(CFStringRef inNewName) {
  HFSUniStr255 name;
  NameFromString(inNewName, &name);
  FSRef renamed;
  const OSErr err = FSRenameUnicode(&mFileRef, name.length, name.unicode, kTextEncodingUnknown, &renamed);
  if (err == noErr) mFileRef = renamed;
  return LogFailure(CFSTR("rename"), err);
}

bool XFileSpec::MoveToTrash() {
  FSRef trashed;
  const OSStatus err = FSMoveObjectToTrashSync(&mFileRef, &trashed, kFSFileOperationDefaultOptions);
  if (err == noErr) mFileRef = trashed;
  return LogFailure(CFSTR("trash"), static_cast<OSErr>(err));
}

CFStringRef XFileSpec::CopyNameWithSuffix(CFStringRef inSuffix) const {
  CFCS name(CopyName());
  CFCS base, extension;
  const CFRange dot = CFStringFind(name.Get(), CFSTR("."), kCFCompareBackwards);
  if (dot.location != kCFNotFound) {
    base.Adopt(CFStringCreateWithSubstring(kCFAllocatorDefault, name.Get(), CFRangeMake(0, dot.location)));
    extension.Adopt(CFStringCreateWithSubstring(kCFAllocatorDefault, name.Get(),
                                                CFRangeMake(dot.location, CFStringGetLength(name.Get()) - dot.location)));
  } else {
    base.Adopt(CFStringCreateCopy(kCFAllocatorDefault, name.Get()));
    extension.Adopt(CFStringCreateCopy(kCFAllocatorDefault, CFSTR("")));
  }
  // A name near the limit still gets its whole suffix, which makes it unique: the base gives
  // way first, then the extension.
  size_t room = kMaxNameBytes;
  UnitsThatFit(inSuffix, room);
  CFCS fittedExtension(CreateLeadingPartThatFits(extension.Get(), room));
  CFCS fittedBase(CreateLeadingPartThatFits(base.Get(), room));
  return CreateStringWithFormat(CFSTR("%@%@%@"), fittedBase.Get(), inSuffix, fittedExtension.Get());
}

XFileSpec* XFileSpec::NewTemporarySpec(OSType inFolderType, CFStringRef inSuffix) const {
  // Without a suffix the name says which process writes it, so that what an ended writer left
  // in the folder can be removed here, in the one scan of the folder that is due anyway.
  CFCS suffix(inSuffix ? CFStringCreateCopy(kCFAllocatorDefault, inSuffix)
                       : CFStringCreateWithCString(kCFAllocatorDefault, qvcarbon::SafeSaveSuffix().c_str(),
                                                   kCFStringEncodingUTF8));
  CFCS newName(CopyNameWithSuffix(suffix.Get()));

  FSRef folder;
  FindFolderOnVolume(inFolderType, &folder);
  if (!inSuffix) qvcarbon::SweepSafeSaveTemporaries(&folder);
  bool exists = true;
  try {
    XFileSpec existing(&folder, newName.Get(), kMustExist);
  } catch (...) {
    exists = false;
  }
  XThrowIfNot(!exists);
  return new XFileSpec(&folder, newName.Get(), kCreateFile);
}

XFileSpec* XFileSpec::NewUniqueTrashSpec() const {
  for (int n = 0; n < 1000; ++n) {
    CFCS suffix(n == 0 ? CFStringCreateCopy(kCFAllocatorDefault, CFSTR("")) : CreateStringWithFormat(CFSTR(" %d"), n));
    try {
      CFCS candidate(CopyNameWithSuffix(suffix.Get()));
      HFSUniStr255 name;
      NameFromString(candidate.Get(), &name);
      FSRef reserved;
      if (FSCreateFileInTrashUnicode(&mFileRef, name.length, name.unicode, &reserved) == noErr)
        return new XFileSpec(reserved);
    } catch (...) {
    }
  }
  return NULL;
}

OSErr XFileSpec::ExchangeContentsWith(XFileSpec& inOther) {
  UInt8 mine[PATH_MAX], theirs[PATH_MAX];
  OSErr err = static_cast<OSErr>(FSRefMakePath(&mFileRef, mine, sizeof mine));
  if (err == noErr) err = static_cast<OSErr>(FSRefMakePath(&inOther.mFileRef, theirs, sizeof theirs));
  if (err == noErr) err = FSExchangeObjects(&inOther.mFileRef, &mFileRef);
  if (err != noErr) return err;
  // Each path now holds the other's file: the references must name what is at the paths.
  FSPathMakeRefWithOptions(mine, kFSPathMakeRefDoNotFollowLeafSymlink, &mFileRef, NULL);
  FSPathMakeRefWithOptions(theirs, kFSPathMakeRefDoNotFollowLeafSymlink, &inOther.mFileRef, NULL);
  return noErr;
}

void XFileSpec::WriteDataSafely(CFDataRef inData) {
  std::unique_ptr<XFileSpec> temporary(NewTemporarySpec(kTemporaryItemsFolderType, NULL));
  try {
    CFContainer<CFURLRef> url(temporary->CopyURL());
    SInt32 errorCode = 0;
    if (!CFURLWriteDataAndPropertiesToResource(url.Get(), inData, NULL, &errorCode))
      XThrowOSStatus(errorCode ? errorCode : kCFURLUnknownError, __FILE__, __LINE__);
    XThrowIfError(ExchangeContentsWith(*temporary));
  } catch (...) {
    // Left there it would lie beside the user's file for good.
    temporary->Delete();
    throw;
  }
  temporary->Delete();
}

void XFileSpec::WritePropertyList(CFPropertyListRef inPropertyList) {
  CFContainer<CFDataRef> data(CFPropertyListCreateXMLData(kCFAllocatorDefault, inPropertyList));
  XThrowIfNot(data.IsValid());
  WriteDataSafely(data.Get());
}
