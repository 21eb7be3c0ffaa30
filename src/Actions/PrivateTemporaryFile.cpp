#include "Actions/PrivateTemporaryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace

std::string CreatePrivateTemporaryFile(const std::string& inPrefix, const std::string& inSuffix, unsigned inMode,
                                       const std::string& inBytes) {
  FSRef folder;
  XThrowIfError(FSFindFolder(kOnAppropriateDisk, kTemporaryItemsFolderType, true, &folder));
  std::vector<UInt8> folderPath(4096);
  XThrowIfError(FSRefMakePath(&folder, folderPath.data(), static_cast<UInt32>(folderPath.size())));
  CFCS uuid(CreateUUIDString());
  const std::string path = std::string(reinterpret_cast<const char*>(folderPath.data())) + "/" + inPrefix +
                           QStringFromCFString(uuid.Get()).toStdString() + inSuffix;
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, inMode & 0700);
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
