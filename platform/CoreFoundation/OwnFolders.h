// The product's own folders (its configuration, state and data folders): what is in them is
// read as the user's own, so they must belong to the user and be closed to everyone else.
#pragma once

#include <string>

namespace qvcf {

enum class OwnFolderStatus {
  kOpen,     // descriptor is the folder, fit for use
  kMissing,  // there is none, and none was to be made
  kRefused,  // it belongs to another user; nothing in it is to be read or written
  kFailed,   // it cannot be made or opened (problem says why)
};

struct OwnFolder {
  OwnFolderStatus status = OwnFolderStatus::kFailed;
  int descriptor = -1;  // the caller closes it
  std::string problem;
  // The first refusal of this path in this process, so that it is logged once however many
  // readers are turned away.
  bool firstRefusal = false;
};

// Opens the folder, first making it and its missing parents (private to the user) when
// inCreate is set. A folder of the user's that others may write into is made private (0700)
// before it is used.
OwnFolder OpenOwnFolder(const std::string& inPath, bool inCreate);

// Makes the folder and any missing parents, each private to the user; true when the folder
// is there afterwards.
bool CreatePrivateFolders(const std::string& inPath);

}  // namespace qvcf
