// The file of one preference domain on disk: how it is recognised as unchanged, read, locked
// and replaced. Only the preferences store uses it.
#pragma once

#include <sys/types.h>

#include <string>

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/internal/CFOwnedRef.h"

namespace qvcf::prefs {

// What stat says about a file; two equal stamps mean the file was not replaced or written
// in between. Inodes are reused, so the times and the size count as well.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  time_t modifiedSeconds = 0;
  long modifiedNanoseconds = 0;
  time_t changedSeconds = 0;
  long changedNanoseconds = 0;

  bool operator==(const FileStamp&) const = default;
};

// False only when stat fails for another reason than a missing file (errno says why).
bool StampFile(const std::string& path, FileStamp& out);

enum class ReadOutcome {
  kMissing,     // no file: the domain is empty
  kRead,        // a property list whose root is a dictionary
  kUnreadable,  // a file that is no such property list, or one not to be read (another user's,
                // no regular file, too large)
  kFailed,      // the file could not be read (permissions, I/O); nothing is known about it
};

struct DomainContents {
  ReadOutcome outcome = ReadOutcome::kMissing;
  OwnedRef values;  // the CFDictionaryRef when read, else NULL
  FileStamp stamp;  // of the file the bytes were read from
  std::string problem;  // a whole sentence naming the file
};

DomainContents ReadDomainFile(const std::string& path);

// An exclusive lock on the lock file beside the domain file, held for the object's lifetime.
// Every process that writes the domain takes it before it reads what it is going to change.
class DomainFileLock {
 public:
  explicit DomainFileLock(const std::string& domainPath);
  ~DomainFileLock();
  DomainFileLock(const DomainFileLock&) = delete;
  DomainFileLock& operator=(const DomainFileLock&) = delete;

  bool IsHeld() const { return mDescriptor >= 0; }

 private:
  int mDescriptor = -1;
};

// Replaces the domain file with the XML form of values: a new private file in the same folder,
// synced, renamed over the old one, and the folder synced. On failure the old file is untouched.
bool ReplaceDomainFile(const std::string& path, CFDictionaryRef values, std::string& problem);

// Keeps an unreadable domain file under "<file>.unreadable-<UTC time>" before it is replaced;
// outAsidePath names the copy.
bool KeepUnreadableFile(const std::string& path, std::string& outAsidePath, std::string& problem);

// Removes the temporaries of writers that are gone (killed between creating a temporary and
// renaming it into place) from the open folder. A live writer's temporary is never touched.
void SweepTemporaries(int folderDescriptor);

}  // namespace qvcf::prefs
