// The Finder type and creator of the file at a path, as string categories of the path.
#pragma once

#include "CoreFoundation/CFString.h"
#include "Carbon/Files.h"

namespace NSStringZXExtension {

// Each out-parameter may be NULL; the file system's status, 0 on success.
OSStatus fileTypeCode(CFStringRef inPath, OSType* outType, OSType* outCreator);
// 0 on any error.
OSType fileTypeCode(CFStringRef inPath);
OSType fileCreatorCode(CFStringRef inPath);
OSStatus fileFileInfo(CFStringRef inPath, FileInfo* outInfo);
// Read the Finder information, change the code(s), write it back.
OSStatus setFileType(CFStringRef inPath, OSType inType, OSType inCreator);
OSStatus setFileTypeCode(CFStringRef inPath, OSType inType);
OSStatus setFileCreatorCode(CFStringRef inPath, OSType inCreator);

}  // namespace NSStringZXExtension
