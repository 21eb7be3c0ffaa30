// The test programs run from QuorvaneTests.app/Contents/MacOS, so the main bundle is the
// test bundle (tests/bundle) with its Info.plist and localised resources.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "CoreFoundation/CoreFoundation.h"
#include "support/CFTestSupport.h"

using cftest::Ref;
using cftest::Str;
using cftest::UTF8;

namespace {

std::string Owned(CFStringRef string) {
  Ref hold(string);
  return string ? UTF8(string) : "(null)";
}

std::string PathOf(CFURLRef url) {
  Ref hold(url);
  return url ? Owned(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle)) : "(null)";
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Sets the locale variables for one test and puts the old ones back afterwards.
class CFBundleLanguage : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      if (const char* value = std::getenv(name)) mSaved[name] = value;
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (const char* name : kVariables) {
      auto saved = mSaved.find(name);
      if (saved != mSaved.end()) {
        setenv(name, saved->second.c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  }
  static constexpr const char* kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::map<std::string, std::string> mSaved;

  static std::string Localized(const char* key, CFStringRef value = nullptr, CFStringRef table = nullptr) {
    Ref name(Str(key));
    return Owned(CFBundleCopyLocalizedString(CFBundleGetMainBundle(), name.as<CFStringRef>(), value, table));
  }
};

TEST(CFBundle, TheMainBundleIsTheTestBundle) {
  CFBundleRef bundle = CFBundleGetMainBundle();
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle, CFBundleGetMainBundle());
  EXPECT_EQ(CFGetTypeID(bundle), CFBundleGetTypeID());
  EXPECT_TRUE(EndsWith(PathOf(CFBundleCopyBundleURL(bundle)), "/QuorvaneTests.app"));
  EXPECT_TRUE(EndsWith(PathOf(CFBundleCopyResourcesDirectoryURL(bundle)), "/QuorvaneTests.app/Contents/Resources"));
  EXPECT_TRUE(EndsWith(PathOf(CFBundleCopyExecutableURL(bundle)), "/Contents/MacOS/corefoundation_tests"));
  EXPECT_EQ(UTF8(CFBundleGetIdentifier(bundle)), "com.velmont.quorvane.tests");
  auto name = static_cast<CFStringRef>(CFBundleGetValueForInfoDictionaryKey(bundle, kCFBundleNameKey));
  EXPECT_EQ(UTF8(name), "Quorvane Tests");
  EXPECT_TRUE(CFDictionaryContainsKey(CFBundleGetInfoDictionary(bundle), kCFBundleDevelopmentRegionKey));
  EXPECT_EQ(CFBundleGetVersionNumber(bundle), 0x01008000u);  // "1.0.0", final
}

TEST_F(CFBundleLanguage, LocalisedStringsFollowTheUsersLanguage) {
  EXPECT_EQ(Localized("Hello"), "Hello");
  EXPECT_EQ(Localized("Greeting %@"), "Welcome, %@!");
  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(Localized("Hello"), "Hallo");
  EXPECT_EQ(Localized("Quote"), "\"G\xC3\xA4nsef\xC3\xBC\xC3\x9F" "chen\" \xE2\x80\x94 ok");
  // The first localisation that has the table answers, as for any missing text.
  EXPECT_EQ(Localized("OnlyEnglish"), "OnlyEnglish");
  setenv("LANGUAGE", "fr:en", 1);
  EXPECT_EQ(Localized("Hello"), "Hello");
  setenv("LC_ALL", "C", 1);
  unsetenv("LANGUAGE");
  EXPECT_EQ(Localized("Hello"), "Hello");
}

TEST_F(CFBundleLanguage, MissingTextsFallBackToTheValueOrTheKey) {
  Ref value(Str("Fallback"));
  Ref empty(Str(""));
  EXPECT_EQ(Localized("NoSuchKey", value.as<CFStringRef>()), "Fallback");
  EXPECT_EQ(Localized("NoSuchKey", empty.as<CFStringRef>()), "NoSuchKey");
  EXPECT_EQ(Localized("NoSuchKey"), "NoSuchKey");
  Ref missingTable(Str("NoSuchTable"));
  EXPECT_EQ(Localized("Hello", nullptr, missingTable.as<CFStringRef>()), "Hello");
  // A found text wins over the value given.
  EXPECT_EQ(Localized("Hello", value.as<CFStringRef>()), "Hello");
  // Tables may be XML property lists too.
  Ref errors(Str("Errors"));
  EXPECT_EQ(Localized("NotFound", nullptr, errors.as<CFStringRef>()), "The item was not found.");
}

TEST_F(CFBundleLanguage, PreferredLocalisationsAreTheBundlesOwnInTheUsersOrder) {
  struct Case {
    const char* variable;
    const char* value;
    const char* expected;
  } cases[] = {
      {"LANG", "de_DE.UTF-8", "de,en"},
      {"LANGUAGE", "fr:de_AT:en", "de,en"},
      {"LC_MESSAGES", "en_GB@euro", "en"},
      {"LANG", "C.UTF-8", "en"},
  };
  for (const Case& c : cases) {
    setenv(c.variable, c.value, 1);
    Ref list(CFBundleCopyPreferredLocalizations(CFBundleGetMainBundle()));
    std::string joined;
    for (CFIndex i = 0; i < CFArrayGetCount(list.as<CFArrayRef>()); ++i)
      joined += (i ? "," : "") + UTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(list.as<CFArrayRef>(), i)));
    EXPECT_EQ(joined, c.expected) << c.variable << "=" << c.value;
    unsetenv(c.variable);
  }
}

TEST_F(CFBundleLanguage, ResourcesAreFoundInTheLocalisationFirst) {
  auto find = [](const char* name, const char* type, const char* folder) {
    Ref nameString(Str(name));
    Ref typeString(type ? Str(type) : nullptr);
    Ref folderString(folder ? Str(folder) : nullptr);
    return PathOf(CFBundleCopyResourceURL(CFBundleGetMainBundle(), nameString.as<CFStringRef>(),
                                          typeString.as<CFStringRef>(), folderString.as<CFStringRef>()));
  };
  EXPECT_TRUE(EndsWith(find("page", "html", "Web"), "/Contents/Resources/Web/page.html"));
  EXPECT_TRUE(EndsWith(find("sample", "json", nullptr), "/Contents/Resources/sample.json"));
  EXPECT_TRUE(EndsWith(find("sample.json", nullptr, nullptr), "/Contents/Resources/sample.json"));
  EXPECT_EQ(find("page", "html", nullptr), "(null)");

  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_TRUE(EndsWith(find("page", "html", "Web"), "/Contents/Resources/de.lproj/Web/page.html"));
  EXPECT_TRUE(EndsWith(find("Localizable", "strings", nullptr), "/Resources/de.lproj/Localizable.strings"));
}

// A bundle folder made for one test, removed afterwards.
class CFBundleFolder : public cftest::TemporaryFolder {
 protected:
  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(mFolder + "/" + relative) << text;
  }
  CFBundleRef Open() {
    const std::string& path = mFolder;
    Ref url(CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.data()),
                                                    CFIndex(path.size()), true));
    return CFBundleCreate(nullptr, url.as<CFURLRef>());
  }
  static std::string InfoWithVersion(const std::string& version) {
    return "<plist><dict><key>CFBundleIdentifier</key><string>org.example.flat</string>"
           "<key>CFBundleVersion</key><string>" + version + "</string></dict></plist>";
  }
};

TEST_F(CFBundleFolder, AFolderWithoutContentsIsAFlatBundle) {
  Write("Info.plist", InfoWithVersion("2.1.3"));
  Write("icon.png", "png");
  Ref bundle(Open());
  ASSERT_TRUE(bundle);
  auto flat = static_cast<CFBundleRef>(const_cast<void*>(bundle.get()));
  EXPECT_EQ(UTF8(CFBundleGetIdentifier(flat)), "org.example.flat");
  Ref name(Str("icon"));
  Ref type(Str("png"));
  EXPECT_EQ(PathOf(CFBundleCopyResourceURL(flat, name.as<CFStringRef>(), type.as<CFStringRef>(), nullptr)),
            mFolder + "/icon.png");
  EXPECT_EQ(CFBundleCopyExecutableURL(flat), nullptr);
}

TEST_F(CFBundleFolder, ABundleWithoutInfoPlistHasAnEmptyInfoDictionary) {
  mkdir((mFolder + "/Contents").c_str(), 0700);
  Write("Contents/Info.plist", "<plist><dict><key>broken");
  Ref bundle(Open());
  ASSERT_TRUE(bundle);
  auto broken = static_cast<CFBundleRef>(const_cast<void*>(bundle.get()));
  EXPECT_EQ(CFDictionaryGetCount(CFBundleGetInfoDictionary(broken)), 0);
  EXPECT_EQ(CFBundleGetIdentifier(broken), nullptr);
  EXPECT_EQ(CFBundleGetVersionNumber(broken), 0u);
  Ref key(Str("Key"));
  EXPECT_EQ(Owned(CFBundleCopyLocalizedString(broken, key.as<CFStringRef>(), nullptr, nullptr)), "Key");
}

TEST_F(CFBundleFolder, VersionNumbersArePacked) {
  struct Case {
    const char* version;
    UInt32 packed;
  } cases[] = {
      {"1.2.3", 0x01238000}, {"10", 0x0A008000},   {"255.15.15", 0xFFFF8000}, {"2.0b1", 0x02006001},
      {"1.0d7", 0x01002007}, {"3.1a12", 0x0310400C}, {"1.0fc2", 0x01008002}, {"256", 0},
      {"1.16", 0},           {"1.2.3.4", 0},          {"1.2x1", 0},          {"1.2b", 0},
      {"1.2b256", 0},        {"", 0},                 {"v1", 0},             {"1..2", 0},
  };
  for (const Case& c : cases) {
    Write("Info.plist", InfoWithVersion(c.version));
    Ref bundle(Open());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(CFBundleGetVersionNumber(static_cast<CFBundleRef>(const_cast<void*>(bundle.get()))), c.packed)
        << c.version;
  }
}

TEST_F(CFBundleFolder, NoFolderNoBundle) {
  Ref missing(CFURLCreateWithString(nullptr, CFSTR("file:///no/such/folder/"), nullptr));
  EXPECT_EQ(CFBundleCreate(nullptr, missing.as<CFURLRef>()), nullptr);
  EXPECT_EQ(CFBundleCreate(nullptr, nullptr), nullptr);
}

}  // namespace
