// Safe-save temporaries are named after the process that writes them, so that what a writer
// that has ended left behind can be told from what a running one is still writing.
#pragma once

#include <string>

#include "Carbon/Files.h"

namespace qvcarbon {

// "-<pid>-<start time>-<UUID>", this process's pid and /proc start time and a new UUID.
std::string SafeSaveSuffix();

// Removes the folder's files named "<anything><suffix>[.<extension>]" whose writer has ended,
// in one scan of the folder. A file of a running process, this one included, is never taken;
// without /proc nothing can be told and nothing is removed. Returns how many were removed.
int SweepSafeSaveTemporaries(const FSRef* inFolder);

}  // namespace qvcarbon
