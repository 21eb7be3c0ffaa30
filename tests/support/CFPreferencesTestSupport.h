// A private home for one preferences test: XDG_CONFIG_HOME points into a fresh folder, the
// domain files are read and written there directly, and the store's problem reports are kept.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CoreFoundation/CFPreferences.h"
#include "support/CFTestSupport.h"
#include "CoreFoundation/CoreFoundation.h"

namespace preftest {

inline std::vector<std::string> gReports;
inline void KeepReport(CFStringRef message) { gReports.push_back(cftest::UTF8(message)); }

class PreferencesTest : public cftest::TemporaryFolder {
 protected:
  static constexpr const char* kDomainName = "com.velmont.quorvane.prefstest";

  void SetUp() override {
    cftest::TemporaryFolder::SetUp();
    setenv("HOME", mFolder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (mFolder + "/config").c_str(), 1);
    gReports.clear();
    QVPreferencesSetProblemReporter(KeepReport);
  }
  void TearDown() override {
    QVPreferencesSetProblemReporter(nullptr);
    cftest::TemporaryFolder::TearDown();
  }

  CFStringRef Domain() const { return CFSTR("com.velmont.quorvane.prefstest"); }
  std::string Folder() const { return mFolder + "/config/Quorvane"; }
  std::string DomainPath() const { return Folder() + "/" + kDomainName + ".plist"; }

  // Writes the file as another program would: a whole new file renamed into place.
  void WriteDomainFile(const std::string& contents) const {
    std::filesystem::create_directories(Folder());
    const std::string temporary = DomainPath() + ".by-hand";
    std::ofstream(temporary, std::ios::binary) << contents;
    std::filesystem::rename(temporary, DomainPath());
  }
  void WriteDomainDictionary(const std::string& body) const {
    WriteDomainFile(cftest::Document("<dict>\n" + body + "</dict>\n"));
  }

  std::string ReadFile(const std::string& path) const {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // The domain file as it is on disk; NULL when it is missing or not a dictionary.
  CFDictionaryRef CopyDomainFileDictionary() const {
    CFPropertyListRef plist = cftest::Parse(ReadFile(DomainPath()));
    if (plist && CFGetTypeID(plist) != CFDictionaryGetTypeID()) {
      CFRelease(plist);
      return nullptr;
    }
    return static_cast<CFDictionaryRef>(plist);
  }

  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  static mode_t Mode(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
  }

  static CFNumberRef CreateInt(SInt64 value) { return CFNumberCreate(nullptr, kCFNumberSInt64Type, &value); }
};

}  // namespace preftest
