// Choosing the freedesktop Trash for an item on a given device.
#pragma once

#include <string>

#include "CoreFoundation/CFBase.h"

namespace qvcarbon {

struct TrashPlace {
  std::string trash;   // the trash directory, holding files/ and info/
  std::string topDir;  // the volume's top directory for a volume's own Trash, "" for the home Trash
};

// The home Trash for the device of the user's data folder, else the volume's own Trash
// ($topdir/.Trash/$uid when an administrator made $topdir/.Trash sticky, else
// $topdir/.Trash-$uid). `inPathOnDevice` is any path on that device. With inCreate the
// folders are made; every folder used must be the user's own and no link.
OSErr FindTrash(UInt64 inDevice, const std::string& inPathOnDevice, bool inCreate, TrashPlace* outPlace);

}  // namespace qvcarbon
