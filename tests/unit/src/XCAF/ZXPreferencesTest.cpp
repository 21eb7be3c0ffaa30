#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "CoreFoundation/CoreFoundation.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/ZXPreferences.h"
#include "Carbon/Files.h"
#include "XCAF/XException.h"
#include "support/XLogTestSupport.h"

namespace {

class ZXPreferencesTest : public XLogTest {
 protected:
  std::string PreferencesFolder() const { return mRoot + "/config/Quorvane"; }
  std::string EngineDomainPath() const { return PreferencesFolder() + "/com.velmont.quorvane.engine.plist"; }

  // The engine domain as another program left it.
  void WriteEngineFile(const std::string& contents) const {
    std::filesystem::create_directories(PreferencesFolder());
    std::ofstream(EngineDomainPath() + ".new") << contents;
    std::filesystem::rename(EngineDomainPath() + ".new", EngineDomainPath());
  }
  void WriteEngineDictionary(const std::string& body) const {
    WriteEngineFile(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body + "</dict>\n</plist>\n");
  }
  std::string EngineFileText() const {
    std::ifstream file(EngineDomainPath());
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  std::vector<std::string> MessagesContaining(const std::string& part) const {
    std::vector<std::string> found;
    for (const std::string& message : LogMessages()) {
      if (message.find(part) != std::string::npos) found.push_back(message);
    }
    return found;
  }
};

// A setting of the engine domain under a key of the test's choosing.
struct TestPref : DynamicPrefID {
  explicit TestPref(const char* inKey) : DynamicPrefID(kEnginePreferencesDomain, XTestString(inKey)) {}
};

TEST_F(ZXPreferencesTest, BooleansReadOnlyFromBooleans) {
  WriteEngineDictionary(
      "<key>On</key><true/>\n<key>Off</key><false/>\n"
      "<key>Yes</key><string>YES</string>\n<key>One</key><integer>1</integer>\n");
  const struct {
    const char* key;
    OSStatus status;
    bool value;
  } cases[] = {{"On", noErr, true},  {"Off", noErr, false}, {"Yes", coreFoundationUnknownErr, false},
               {"One", coreFoundationUnknownErr, false}, {"Missing", coreFoundationUnknownErr, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    bool value = !c.value;
    const bool fallback = c.status == noErr ? !c.value : c.value;
    EXPECT_EQ(ZXPreferences::GetBool(TestPref(c.key), &value, fallback), c.status);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(ZXPreferences::GetBool(TestPref(c.key), fallback), c.value);
  }
}

template <class T>
struct NumberCase {
  const char* key;
  OSStatus status;
  T value;
};

// Reads each key with the fallback as default: what was read, or the fallback, and the status.
template <class T>
void ExpectNumbers(OSStatus (*inGetter)(const PrefID&, T*, T), T inFallback,
                   std::initializer_list<NumberCase<T>> inCases) {
  for (const auto& c : inCases) {
    SCOPED_TRACE(c.key);
    T value = 0;
    EXPECT_EQ(inGetter(TestPref(c.key), &value, inFallback), c.status);
    EXPECT_EQ(value, c.status == noErr ? c.value : inFallback);
  }
}

TEST_F(ZXPreferencesTest, IntegersReadOnlyFromZeroTo4294967295) {
  WriteEngineDictionary(
      "<key>Negative</key><integer>-5</integer>\n<key>AllBits</key><integer>4294967295</integer>\n"
      "<key>TooBig</key><integer>4294967296</integer>\n<key>Fraction</key><real>5.5</real>\n"
      "<key>WholeReal</key><real>42</real>\n<key>Text</key><string>42</string>\n");
  ExpectNumbers<int>(ZXPreferences::GetInt, 7,
                     {{"Negative", coreFoundationUnknownErr, 0},
                      {"AllBits", noErr, -1},
                      {"TooBig", coreFoundationUnknownErr, 0},
                      {"Fraction", coreFoundationUnknownErr, 0},
                      {"WholeReal", noErr, 42},
                      {"Text", coreFoundationUnknownErr, 0},
                      {"Missing", coreFoundationUnknownErr, 0}});
}

TEST_F(ZXPreferencesTest, FloatsReadFromAnyFiniteNumber) {
  WriteEngineDictionary(
      "<key>HandWritten</key><real>0.3</real>\n<key>Integer</key><integer>2</integer>\n"
      "<key>NaN</key><real>nan</real>\n<key>Infinite</key><real>inf</real>\n"
      "<key>BeyondFloat</key><real>1e300</real>\n<key>Text</key><string>0.3</string>\n");
  ExpectNumbers<float>(ZXPreferences::GetFloat, 9.5f,
                       {{"HandWritten", noErr, 0.3f},
                        {"Integer", noErr, 2.0f},
                        {"NaN", coreFoundationUnknownErr, 0},
                        {"Infinite", coreFoundationUnknownErr, 0},
                        {"BeyondFloat", coreFoundationUnknownErr, 0},
                        {"Text", coreFoundationUnknownErr, 0},
                        {"Missing", coreFoundationUnknownErr, 0}});
}

TEST_F(ZXPreferencesTest, StringsAndTheirDefaults) {
  WriteEngineDictionary("<key>Name</key><string>stored</string>\n<key>Number</key><integer>1</integer>\n");
  CFStringRef value = CFSTR("untouched");
  EXPECT_EQ(ZXPreferences::CopyString(TestPref("Missing"), &value, NULL), coreFoundationUnknownErr);
  EXPECT_EQ(value, nullptr);

  XTestString fallback("fallback");
  EXPECT_EQ(ZXPreferences::CopyString(TestPref("Number"), &value, fallback), coreFoundationUnknownErr);
  EXPECT_EQ(XTestUTF8(value), "fallback");
  CFRelease(value);

  CFContainer<CFStringRef> held;
  EXPECT_EQ(ZXPreferences::GetString(TestPref("Name"), held, fallback), noErr);
  EXPECT_EQ(XTestUTF8(held.Get()), "stored");
}

TEST_F(ZXPreferencesTest, ColoursFromThreeOrSixHexadecimalDigits) {
  WriteEngineDictionary(
      "<key>Short</key><string>0f8</string>\n<key>Long</key><string>FF8000</string>\n"
      "<key>Hash</key><string>#FF8000</string>\n<key>NotHex</key><string>0g8</string>\n"
      "<key>Number</key><integer>255</integer>\n");
  const PrefColor fallback = {1, 2, 3};
  const struct {
    const char* key;
    OSStatus status;
    PrefColor color;
  } cases[] = {{"Short", noErr, {0, 255, 136}},  {"Long", noErr, {255, 128, 0}},
               {"Hash", -1, fallback},           {"NotHex", -1, fallback},
               {"Number", coreFoundationUnknownErr, fallback}, {"Missing", coreFoundationUnknownErr, fallback}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    PrefColor color = {9, 9, 9};
    EXPECT_EQ(ZXPreferences::GetColor(TestPref(c.key), &color, fallback), c.status);
    EXPECT_EQ((std::array<UInt16, 3>{color.red, color.green, color.blue}),
              (std::array<UInt16, 3>{c.color.red, c.color.green, c.color.blue}));
  }
}

TEST_F(ZXPreferencesTest, SettersStoreWhatTheGettersReadBack) {
  EXPECT_TRUE(ZXPreferences::SetInt(TestPref("Int"), -5));
  EXPECT_NE(EngineFileText().find("<integer>4294967291</integer>"), std::string::npos) << EngineFileText();
  int intValue = 0;
  EXPECT_EQ(ZXPreferences::GetInt(TestPref("Int"), &intValue, 0), noErr);
  EXPECT_EQ(intValue, -5);

  EXPECT_TRUE(ZXPreferences::SetFloat(TestPref("Float"), 0.15f));
  float floatValue = 0;
  EXPECT_EQ(ZXPreferences::GetFloat(TestPref("Float"), &floatValue, 0), noErr);
  EXPECT_EQ(floatValue, 0.15f);

  EXPECT_TRUE(ZXPreferences::SetBool(TestPref("Bool"), false));
  EXPECT_FALSE(ZXPreferences::GetBool(TestPref("Bool"), true));

  EXPECT_TRUE(ZXPreferences::SetString(TestPref("String"), CFSTR("text")));
  CFContainer<CFStringRef> text;
  EXPECT_EQ(ZXPreferences::GetString(TestPref("String"), text, NULL), noErr);
  EXPECT_EQ(XTestUTF8(text.Get()), "text");

  const void* keys[] = {CFSTR("top"), CFSTR("left")};
  const SInt16 numbers[] = {10, 20};
  CFContainer<CFNumberRef> top(CFNumberCreate(NULL, kCFNumberSInt16Type, &numbers[0]));
  CFContainer<CFNumberRef> left(CFNumberCreate(NULL, kCFNumberSInt16Type, &numbers[1]));
  const void* values[] = {top.Get(), left.Get()};
  CFContainer<CFDictionaryRef> frame(
      CFDictionaryCreate(NULL, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  WindowPositionPrefID position(CFSTR("1234-ABCD"));
  EXPECT_EQ(XTestUTF8(position.key), "WindowPosition-1234-ABCD");
  EXPECT_TRUE(ZXPreferences::SetObject(position, frame.Get()));
  CFContainer<CFTypeRef> stored;
  EXPECT_EQ(ZXPreferences::CopyObject(position, &stored.GetRef(), NULL), noErr);
  EXPECT_TRUE(CFEqual(stored.Get(), frame.Get()));

  // Both ways of removing leave the other keys alone.
  EXPECT_TRUE(ZXPreferences::SetObject(position, NULL));
  EXPECT_TRUE(ZXPreferences::Remove(TestPref("String")));
  EXPECT_EQ(ZXPreferences::GetString(TestPref("String"), text, NULL), coreFoundationUnknownErr);
  CFContainer<CFTypeRef> copied;
  EXPECT_EQ(ZXPreferences::CopyObject(position, &copied.GetRef(), frame.Get()), coreFoundationUnknownErr);
  EXPECT_TRUE(CFEqual(copied.Get(), frame.Get()));
  EXPECT_FALSE(ZXPreferences::GetBool(TestPref("Bool"), true));
}

TEST_F(ZXPreferencesTest, DynamicKeyIsTheOwnersCopy) {
  CFMutableStringRef key = CFStringCreateMutableCopy(NULL, 0, CFSTR("AppQuitChar"));
  DynamicPrefID pref(kEnginePreferencesDomain, key);
  CFStringAppend(key, CFSTR("Changed"));
  CFRelease(key);
  EXPECT_EQ(XTestUTF8(pref.key), "AppQuitChar");
}

TEST_F(ZXPreferencesTest, UnusableValueIsLoggedOncePerSetting) {
  WriteEngineDictionary("<key>LoggedOnce</key><string>five</string>\n");
  int value = 0;
  for (int read = 0; read < 3; ++read) ZXPreferences::GetInt(TestPref("LoggedOnce"), &value, 5);
  EXPECT_EQ(MessagesContaining("LoggedOnce").size(), 1u);
  EXPECT_EQ(value, 5);
}

TEST_F(ZXPreferencesTest, UnreadableDomainIsLoggedOnceAndKeptWhenWritten) {
  WriteEngineFile("<plist><dict><key>HideOthersAlways</key><true/>");
  EXPECT_FALSE(ZXPreferences::GetBool(kPref_HideOthersAlways, kDefault_HideOthersAlways));
  EXPECT_FALSE(ZXPreferences::GetBool(kPref_HideOthersAlways, kDefault_HideOthersAlways));
  EXPECT_EQ(MessagesContaining("is not a property list").size(), 1u);

  EXPECT_TRUE(ZXPreferences::SetBool(kPref_CheckForBetas, true));
  EXPECT_TRUE(ZXPreferences::GetBool(kPref_CheckForBetas, kDefault_CheckForBetas));
  EXPECT_EQ(MessagesContaining(".plist.unreadable-").size(), 1u);
}

TEST_F(ZXPreferencesTest, NullOutPointersAreReportedOnTheConsole) {
  ::testing::internal::CaptureStdout();
  EXPECT_NE(ZXPreferences::GetInt(TestPref("Any"), NULL, 0), noErr);
  EXPECT_NE(ZXPreferences::CopyString(TestPref("Any"), NULL, NULL), noErr);
  ZXPreferences::SetString(TestPref("Any"), NULL);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  for (const char* text : {"`outValue != NULL'", "`outString != NULL'", "`inString != NULL'"})
    EXPECT_NE(printed.find(text), std::string::npos) << printed;
}

TEST_F(ZXPreferencesTest, PreferencesFileMustExistUnlessCreated) {
  FSRef file;
  EXPECT_THROW(ZXPreferences::GetPreferencesFile(CFSTR("Quick Macros.plist"), &file), XException);
  EXPECT_TRUE(std::filesystem::is_directory(PreferencesFolder()));

  ZXPreferences::GetPreferencesFileCreating(CFSTR("Quick Macros.plist"), &file);
  const std::string path = PreferencesFolder() + "/Quick Macros.plist";
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  FSRef again;
  ZXPreferences::GetPreferencesFile(CFSTR("Quick Macros.plist"), &again);
  EXPECT_EQ(FSCompareFSRefs(&file, &again), noErr);
  char found[PATH_MAX];
  ASSERT_EQ(FSRefMakePath(&again, reinterpret_cast<UInt8*>(found), sizeof found), noErr);
  EXPECT_EQ(std::string(found), path);
}

TEST_F(ZXPreferencesTest, AnotherUsersFolderGivesDefaultsAndNoFilesAndIsLoggedOnce) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
  WriteEngineDictionary("<key>HideOthersAlways</key><true/>\n");
  std::ofstream(PreferencesFolder() + "/Quorvane Recent Applications.plist") << "";
  ASSERT_EQ(chown(PreferencesFolder().c_str(), 65534, 65534), 0);

  EXPECT_FALSE(ZXPreferences::GetBool(kPref_HideOthersAlways, false));
  FSRef file;
  EXPECT_THROW(ZXPreferences::GetPreferencesFile(CFSTR("Quorvane Recent Applications.plist"), &file), XException);
  EXPECT_THROW(ZXPreferences::GetPreferencesFileCreating(CFSTR("Quick Macros.plist"), &file), XException);
  EXPECT_FALSE(std::filesystem::exists(PreferencesFolder() + "/Quick Macros.plist"));
  EXPECT_EQ(MessagesContaining(PreferencesFolder() + " belongs to another user").size(), 1u);
}

}  // namespace
