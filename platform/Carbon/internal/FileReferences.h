// What the File Manager stand-ins share: references made from paths and checked against
// them, one-component names, and volume reference numbers for devices.
#pragma once

#include <sys/stat.h>

#include <string>

#include "Carbon/Files.h"

namespace qvcarbon {

// A reference to what is at the absolute path now; a link is the link itself.
OSErr MakeRefForPath(const std::string& inPath, FSRef* outRef, struct stat* outStat = nullptr);
// A reference to the object that `inStat` describes, found at the path.
void MakeRefFromStat(const std::string& inPath, const struct stat& inStat, FSRef* outRef);
// The path of a reference that still leads to its object.
OSErr PathOfRef(const FSRef* inRef, std::string* outPath, struct stat* outStat = nullptr);

// A file name as one path component in UTF-8; bdNamErr for anything else.
OSErr ComponentFromName(UniCharCount inLength, const UniChar* inName, std::string* outComponent);
std::string JoinPath(const std::string& inFolder, const std::string& inComponent);
std::string ParentPath(const std::string& inPath);
std::string LastComponent(const std::string& inPath);
// The path when something is there, else the nearest folder above it that exists, with what
// lstat says of it.
std::string NearestExistingPath(const std::string& inPath, struct stat* outStat);

// Every device seen gets a volume number of its own (-100, -101, ...) for the life of the
// process; a path seen on it is kept to find the device's mount again.
FSVolumeRefNum VolumeForDevice(UInt64 inDevice, const std::string& inPathOnIt);
bool DeviceForVolume(FSVolumeRefNum inVolume, UInt64* outDevice, std::string* outPathOnIt);

// Creates the folder and every missing folder above it with mode 0700.
OSErr CreateFolders(const std::string& inPath);

// Tests run the exchange's fallback as if the file system could not swap in one step.
void SetExchangeFallbackForTesting(bool inForce);

}  // namespace qvcarbon
