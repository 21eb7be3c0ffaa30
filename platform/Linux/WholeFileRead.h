// The one way the system reads a whole file: without blocking on a FIFO or a device, only from
// a regular file, and never more than a sane size.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

namespace qvlinux {

// No file the system reads whole (property lists, bundle files, desktop entries, icons) comes
// near this; anything larger is refused rather than read into memory.
inline constexpr size_t kMaximumWholeFileSize = size_t(64) << 20;

enum class WholeFileStatus {
  kRead,
  kMissing,         // no file at the path
  kNotPermitted,    // the file may not be opened
  kNotRegularFile,  // a folder, FIFO, socket or device: never opened
  kNotOwned,        // asked for the user's own file, and another user owns it
  kTooLarge,
  kFailed,          // another failure; error says which
};

struct WholeFile {
  WholeFileStatus status = WholeFileStatus::kFailed;
  int error = 0;         // errno where one applies
  std::string bytes;     // the contents when read
  bool exists = false;   // info describes what is at the path
  struct stat info {};   // of the file read, or of what is at the path when it is refused
};

struct WholeFileOptions {
  bool mustBeOwnedByUser = false;
  bool readBytes = true;  // false: check and open only
};

WholeFile ReadWholeFile(const std::string& inPath, const WholeFileOptions& inOptions = {});

// "<path> is not a regular file" and the like, for reports.
std::string DescribeWholeFileFailure(const std::string& inPath, const WholeFile& inFile);

}  // namespace qvlinux
