#include "CoreFoundation/RunningExecutable.h"

#include <unistd.h>

namespace qvcf {

const std::string& RunningExecutablePath() {
  static const std::string sPath = [] {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || size_t(length) >= path.size()) return std::string();
    path.resize(size_t(length));
    return path;
  }();
  return sPath;
}

}  // namespace qvcf
