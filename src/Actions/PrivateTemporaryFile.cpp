#include "Actions/PrivateTemporaryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "Carbon/Folders.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/CFQt.h"
#include "XCAF/XException.h"

namespace {

bool WriteAll(int inFile, const std::string& inBytes) {
  size_t written = 0;
  while (written < inBytes.size()) {
    const ssize_t n = write(inFile, inBytes.data() + written, inBytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

// The user's temporary folder, found once and held open: each file is made in the folder that
// was checked, through its descriptor. A folder removed meanwhile takes no new files; it is
// then found, and made, again, as it is when the runtime folder named by the environment
// changes.
class TemporaryFolder {
 public:
  static TemporaryFolder& Shared() {
    // Never destroyed: a run that ends while the program exits still finds it.
    static TemporaryFolder& sFolder = *new TemporaryFolder;
    return sFolder;
  }

  // A new file of the folder, open for writing; its path in outPath.
  int CreateFile(const std::string& inName, unsigned inMode, std::string& outPath) {
    const std::lock_guard lock(mMutex);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (mFolder >= 0 && mRuntime != (runtime ? runtime : "")) Forget();
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (mFolder < 0) Find(runtime ? runtime : "");
      const int file = openat(mFolder, inName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, inMode);
      if (file >= 0 || errno != ENOENT) {
        outPath = mPath + "/" + inName;
        return file;
      }
      Forget();
    }
    errno = ENOENT;
    return -1;
  }

 private:
  void Forget() {
    close(mFolder);
    mFolder = -1;
  }

  void Find(const std::string& inRuntime) {
    FSRef folder;
    XThrowIfError(FSFindFolder(kOnAppropriateDisk, kTemporaryItemsFolderType, true, &folder));
    std::vector<UInt8> path(4096);
    XThrowIfError(FSRefMakePath(&folder, path.data(), static_cast<UInt32>(path.size())));
    const std::string found = reinterpret_cast<const char*>(path.data());
    const int descriptor = open(found.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) XThrow(CFSTR("the temporary folder cannot be opened"), errno);
    mFolder = descriptor;
    mPath = found;
    mRuntime = inRuntime;
  }

  std::mutex mMutex;
  int mFolder = -1;
  std::string mPath;
  std::string mRuntime;
};

}  // namespace

std::string CreatePrivateTemporaryFile(const std::string& inPrefix, const std::string& inSuffix, unsigned inMode,
                                       const std::string& inBytes) {
  CFCS uuid(CreateUUIDString());
  const std::string name = inPrefix + QStringFromCFString(uuid.Get()).toStdString() + inSuffix;
  std::string path;
  const int file = TemporaryFolder::Shared().CreateFile(name, inMode & 0700, path);
  if (file < 0) XThrow(CFSTR("the temporary file cannot be created"), errno);
  // The mode stands whatever the umask says.
  const bool written = fchmod(file, inMode & 0700) == 0 && WriteAll(file, inBytes);
  const bool closed = close(file) == 0;
  if (!written || !closed) {
    unlink(path.c_str());
    XThrow(CFSTR("the temporary file cannot be written"), -36);
  }
  return path;
}

PrivateTemporaryFile::~PrivateTemporaryFile() { unlink(mPath.c_str()); }
