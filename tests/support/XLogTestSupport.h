// A private home for one log test: HOME, XDG_STATE_HOME and XDG_CONFIG_HOME point into a
// fresh temporary folder, the "Debug" preference is whatever the test writes there, and the
// log file is read back from disk.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CoreFoundation/CFBundle.h"
#include "CoreFoundation/CFPreferences.h"
#include "CoreFoundation/CFString.h"
#include "XCAF/XErrorHandler.h"

class XLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qv-xlog-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    mRoot = pattern;
    for (const char* name : {"HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME"}) {
      const char* value = getenv(name);
      mSavedEnvironment.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("HOME", mRoot.c_str(), 1);
    setenv("XDG_STATE_HOME", (mRoot + "/state").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (mRoot + "/config").c_str(), 1);
    XLogResetDebugLevelForTesting();
  }

  void TearDown() override {
    XLogResetDebugLevelForTesting();
    for (const auto& [name, value] : mSavedEnvironment) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    std::filesystem::remove_all(mRoot);
  }

  // valueXML is the property-list form of the value, e.g. "<string>wake</string>".
  void SetDebugPreference(const std::string& valueXML) {
    const std::filesystem::path folder = mRoot + "/config/Quorvane";
    std::filesystem::create_directories(folder);
    char identifier[256] = "";
    ASSERT_TRUE(CFStringGetCString(CFBundleGetIdentifier(CFBundleGetMainBundle()), identifier, sizeof identifier,
                                   kCFStringEncodingUTF8));
    std::ofstream(folder / (std::string(identifier) + ".plist"))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n<key>Debug</key>\n"
        << valueXML << "\n</dict>\n</plist>\n";
    // Whatever read the preferences before (a log line while the fixture was set up) sees the
    // new file.
    CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication);
  }

  std::string LogFolder() const { return mRoot + "/state/Quorvane"; }
  std::string LogPath(const std::string& name = "Engine.log") const { return LogFolder() + "/" + name; }

  // The messages of the log file, each line's time stamp checked and taken off.
  std::vector<std::string> LogMessages(const std::string& name = "Engine.log") const {
    static const std::regex stamped(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d (.*)$)");
    std::vector<std::string> messages;
    std::ifstream file(LogPath(name));
    for (std::string line; std::getline(file, line);) {
      std::smatch match;
      EXPECT_TRUE(std::regex_match(line, match, stamped)) << "no time stamp: " << line;
      messages.push_back(match.empty() ? line : match[1].str());
    }
    return messages;
  }

  std::string mRoot;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> mSavedEnvironment;
};

// A string made from UTF-8 text, released by the holder.
class XTestString {
 public:
  explicit XTestString(const std::string& text)
      : mString(CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8)) {}
  ~XTestString() {
    if (mString) CFRelease(mString);
  }
  XTestString(const XTestString&) = delete;
  XTestString& operator=(const XTestString&) = delete;
  operator CFStringRef() const { return mString; }

 private:
  CFStringRef mString;
};

inline std::string XTestUTF8(CFStringRef string) {
  char buffer[4096] = "";
  if (string) CFStringGetCString(string, buffer, sizeof buffer, kCFStringEncodingUTF8);
  return buffer;
}
