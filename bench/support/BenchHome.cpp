#include "support/BenchHome.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace qvbench {

BenchHome::BenchHome(const char* inPattern, std::initializer_list<const char*> inMoreFolders) {
  std::string pattern = inPattern;
  if (mkdtemp(pattern.data())) mRoot = pattern;
  for (const char* sub : {"/config/Quorvane", "/state", "/data/applications", "/cache"})
    std::filesystem::create_directories(mRoot + sub);
  for (const char* sub : inMoreFolders) std::filesystem::create_directories(mRoot + sub);
}

BenchHome::~BenchHome() {
  if (!mRoot.empty()) std::filesystem::remove_all(mRoot);
}

void BenchHome::Enter() const {
  setenv("HOME", mRoot.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (mRoot + "/config").c_str(), 1);
  setenv("XDG_STATE_HOME", (mRoot + "/state").c_str(), 1);
  setenv("XDG_DATA_HOME", (mRoot + "/data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (mRoot + "/cache").c_str(), 1);
}

void BenchHome::WriteEnginePreferences() const {
  std::ofstream(mRoot + "/config/Quorvane/com.velmont.quorvane.engine.plist")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
         "<key>Debug</key><string>display</string></dict></plist>\n";
}

}  // namespace qvbench
