#include "Utility/NSStringFinderCodes.h"

#include <cstring>
#include <string>

#include "CoreFoundation/internal/CFStringInternal.h"

namespace NSStringZXExtension {
namespace {

OSStatus MakeRef(CFStringRef inPath, FSRef* outRef) {
  if (!inPath) return paramErr;
  const std::string path = qvcf::UTF8(inPath);
  return FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), outRef, NULL);
}

// Reads the record, lets inChange alter it, and writes it back when inChange is given.
template <class Change>
OSStatus WithFileInfo(CFStringRef inPath, FileInfo* outInfo, Change inChange, bool inWrite) {
  FSRef ref;
  OSStatus status = MakeRef(inPath, &ref);
  if (status != noErr) return status;
  FSCatalogInfo catalog;
  status = FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo, &catalog, NULL, NULL);
  if (status != noErr) return status;
  FileInfo info;
  std::memcpy(&info, catalog.finderInfo, sizeof info);
  inChange(info);
  if (outInfo) *outInfo = info;
  if (!inWrite) return noErr;
  std::memcpy(catalog.finderInfo, &info, sizeof info);
  return FSSetCatalogInfo(&ref, kFSCatInfoFinderInfo, &catalog);
}

}  // namespace

OSStatus fileTypeCode(CFStringRef inPath, OSType* outType, OSType* outCreator) {
  FileInfo info;
  OSStatus status = fileFileInfo(inPath, &info);
  if (status != noErr) return status;
  if (outType) *outType = info.fileType;
  if (outCreator) *outCreator = info.fileCreator;
  return noErr;
}

OSType fileTypeCode(CFStringRef inPath) {
  OSType type = 0;
  return fileTypeCode(inPath, &type, NULL) == noErr ? type : 0;
}

OSType fileCreatorCode(CFStringRef inPath) {
  OSType creator = 0;
  return fileTypeCode(inPath, NULL, &creator) == noErr ? creator : 0;
}

OSStatus fileFileInfo(CFStringRef inPath, FileInfo* outInfo) {
  return WithFileInfo(inPath, outInfo, [](FileInfo&) {}, false);
}

OSStatus setFileType(CFStringRef inPath, OSType inType, OSType inCreator) {
  return WithFileInfo(
      inPath, NULL,
      [&](FileInfo& info) {
        info.fileType = inType;
        info.fileCreator = inCreator;
      },
      true);
}

OSStatus setFileTypeCode(CFStringRef inPath, OSType inType) {
  return WithFileInfo(inPath, NULL, [&](FileInfo& info) { info.fileType = inType; }, true);
}

OSStatus setFileCreatorCode(CFStringRef inPath, OSType inCreator) {
  return WithFileInfo(inPath, NULL, [&](FileInfo& info) { info.fileCreator = inCreator; }, true);
}

}  // namespace NSStringZXExtension
