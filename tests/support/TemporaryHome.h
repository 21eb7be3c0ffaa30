// A private home for one file test: a fresh folder holding HOME and every XDG base
// directory (a 0700 runtime directory included), restored and removed afterwards; and a
// few helpers for the files made there.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CoreFoundation/CFString.h"
#include "Carbon/Files.h"

// Sets environment variables and puts the old values back when it goes.
class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment() {
    for (auto it = mSaved.rbegin(); it != mSaved.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }
  void Set(const std::string& inName, const std::string& inValue) {
    Save(inName);
    setenv(inName.c_str(), inValue.c_str(), 1);
  }
  void Unset(const std::string& inName) {
    Save(inName);
    unsetenv(inName.c_str());
  }

 private:
  void Save(const std::string& inName) {
    const char* value = getenv(inName.c_str());
    mSaved.emplace_back(inName, value ? std::optional<std::string>(value) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

// Points the XDG variables into `root` (HOME itself is left to the caller).
inline void PointXDGFoldersInto(ScopedEnvironment& ioEnvironment, const std::string& inRoot) {
  ioEnvironment.Set("XDG_CONFIG_HOME", inRoot + "/config");
  ioEnvironment.Set("XDG_STATE_HOME", inRoot + "/state");
  ioEnvironment.Set("XDG_DATA_HOME", inRoot + "/data");
  ioEnvironment.Set("XDG_CACHE_HOME", inRoot + "/cache");
  std::filesystem::create_directories(inRoot + "/run");
  chmod((inRoot + "/run").c_str(), 0700);
  ioEnvironment.Set("XDG_RUNTIME_DIR", inRoot + "/run");
}

inline std::string MakeTemporaryFolder(const char* inPattern = "/tmp/qv-files-XXXXXX") {
  std::string pattern(inPattern);
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

class TemporaryHome : public ::testing::Test {
 protected:
  void SetUp() override {
    mRoot = MakeTemporaryFolder();
    ASSERT_FALSE(mRoot.empty());
    mEnvironment.Set("HOME", mRoot);
    PointXDGFoldersInto(mEnvironment, mRoot);
  }
  void TearDown() override { std::filesystem::remove_all(mRoot); }

  std::string mRoot;
  ScopedEnvironment mEnvironment;
};

inline void WriteTextFile(const std::string& inPath, const std::string& inText) {
  std::filesystem::create_directories(std::filesystem::path(inPath).parent_path());
  std::ofstream(inPath, std::ios::binary) << inText;
}

inline std::string ReadTextFile(const std::string& inPath) {
  std::ifstream file(inPath, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

inline FSRef RefOf(const std::string& inPath) {
  FSRef ref{};
  EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(inPath.c_str()), &ref, nullptr), noErr) << inPath;
  return ref;
}

inline std::string PathOf(const FSRef& inRef) {
  UInt8 path[4096] = "";
  if (FSRefMakePath(&inRef, path, sizeof path) != noErr) return {};
  return reinterpret_cast<const char*>(path);
}

inline unsigned ModeOf(const std::string& inPath) {
  struct stat st;
  return lstat(inPath.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0;
}

inline std::u16string UTF16(const std::string& inText) {
  std::u16string out;
  CFStringRef string = CFStringCreateWithCString(nullptr, inText.c_str(), kCFStringEncodingUTF8);
  out.resize(static_cast<size_t>(CFStringGetLength(string)));
  CFStringGetCharacters(string, CFRangeMake(0, CFStringGetLength(string)), reinterpret_cast<UniChar*>(out.data()));
  CFRelease(string);
  return out;
}
