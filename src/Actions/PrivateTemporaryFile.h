// Files that live only for one action's run, in the user's 0700 temporary folder: named with a
// new UUID, created exclusively and never through a link, readable by the user alone.
#pragma once

#include <string>

// The path of a new file "<prefix><UUID><suffix>" holding the bytes, with the mode (0600 for
// data, 0700 for a script that runs). Throws XException when it cannot be made; nothing is
// left behind then.
std::string CreatePrivateTemporaryFile(const std::string& inPrefix, const std::string& inSuffix, unsigned inMode,
                                       const std::string& inBytes);

// Deletes its file when it goes.
class PrivateTemporaryFile {
 public:
  PrivateTemporaryFile(const std::string& inPrefix, const std::string& inSuffix, unsigned inMode,
                       const std::string& inBytes)
      : mPath(CreatePrivateTemporaryFile(inPrefix, inSuffix, inMode, inBytes)) {}
  PrivateTemporaryFile(const PrivateTemporaryFile&) = delete;
  PrivateTemporaryFile& operator=(const PrivateTemporaryFile&) = delete;
  ~PrivateTemporaryFile();

  const std::string& Path() const { return mPath; }

 private:
  std::string mPath;
};
