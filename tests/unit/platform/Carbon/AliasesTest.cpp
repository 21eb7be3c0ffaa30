#include <cstring>
#include <filesystem>
#include <string>

#include "Carbon/Aliases.h"
#include "CoreFoundation/CFData.h"
#include "CoreFoundation/CFDictionary.h"
#include "CoreFoundation/CFNumber.h"
#include "CoreFoundation/CFPropertyList.h"
#include "support/TemporaryHome.h"

namespace {

class AliasesTest : public TemporaryHome {
 protected:
  AliasHandle NewAliasOf(const std::string& inPath) {
    const FSRef target = RefOf(inPath);
    AliasHandle alias = nullptr;
    EXPECT_EQ(FSNewAlias(nullptr, &target, &alias), noErr);
    return alias;
  }
  // The resolved path, "" when unresolved.
  std::string Resolve(AliasHandle inAlias, Boolean* outChanged = nullptr, OSErr* outErr = nullptr) {
    FSRef found{};
    Boolean changed = false;
    const OSErr err = FSResolveAlias(nullptr, inAlias, &found, &changed);
    if (outChanged) *outChanged = changed;
    if (outErr) *outErr = err;
    return err == noErr ? PathOf(found) : std::string();
  }
  static AliasHandle HandleWith(const std::string& inBytes) {
    Handle handle = NewHandle(static_cast<Size>(inBytes.size()));
    std::memcpy(*handle, inBytes.data(), inBytes.size());
    return handle;
  }
};

TEST_F(AliasesTest, RecordIsTheDocumentedPropertyList) {
  WriteTextFile(mRoot + "/Notes.txt", "x");
  AliasHandle alias = NewAliasOf(mRoot + "/Notes.txt");
  CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(*alias), GetHandleSize(alias));
  CFPropertyListRef list = CFPropertyListCreateFromXMLData(nullptr, data, kCFPropertyListImmutable, nullptr);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(CFGetTypeID(list), CFDictionaryGetTypeID());
  auto dictionary = static_cast<CFDictionaryRef>(list);
  SInt64 version = 0, inode = 0;
  CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(dictionary, CFSTR("QuorvaneAlias"))),
                   kCFNumberSInt64Type, &version);
  CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(dictionary, CFSTR("Inode"))), kCFNumberSInt64Type,
                   &inode);
  EXPECT_EQ(version, 1);
  EXPECT_EQ(static_cast<UInt64>(inode), RefOf(mRoot + "/Notes.txt").inode);
  CFStringRef path = CFStringCreateWithCString(nullptr, (mRoot + "/Notes.txt").c_str(), kCFStringEncodingUTF8);
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(dictionary, CFSTR("Path")), path));
  CFRelease(path);
  EXPECT_NE(CFDictionaryGetValue(dictionary, CFSTR("Device")), nullptr);
  CFRelease(list);
  CFRelease(data);
  DisposeHandle(alias);
}

TEST_F(AliasesTest, MovedFileIsFoundNearItsOldPlace) {
  const struct {
    const char* moveTo;
    const char* why;
  } cases[] = {
      {"/projects/report/Renamed.txt", "renamed in its folder"},
      {"/projects/report/old/Notes.txt", "moved into a subfolder"},
      {"/projects/report-2024/Notes.txt", "its folder renamed"},
      {"/Notes.txt", "moved three folders up"},
  };
  for (const auto& c : cases) {
    WriteTextFile(mRoot + "/projects/report/Notes.txt", "x");
    AliasHandle alias = NewAliasOf(mRoot + "/projects/report/Notes.txt");
    std::filesystem::create_directories(std::filesystem::path(mRoot + c.moveTo).parent_path());
    std::filesystem::rename(mRoot + "/projects/report/Notes.txt", mRoot + c.moveTo);
    if (std::string(c.why) == "its folder renamed") {
      std::filesystem::rename(mRoot + "/projects/report-2024", mRoot + "/projects/tmp");
      std::filesystem::rename(mRoot + "/projects/report", mRoot + "/projects/report-2024");
      std::filesystem::rename(mRoot + "/projects/tmp/Notes.txt", mRoot + "/projects/report-2024/Notes.txt");
    }
    Boolean changed = false;
    EXPECT_EQ(Resolve(alias, &changed), mRoot + c.moveTo) << c.why;
    EXPECT_TRUE(changed) << c.why;
    DisposeHandle(alias);
    std::filesystem::remove_all(mRoot + "/projects");
    std::filesystem::remove(mRoot + c.moveTo);
  }
}

TEST_F(AliasesTest, PathWinsAndMissingFilesFailCleanly) {
  WriteTextFile(mRoot + "/Notes.txt", "x");
  AliasHandle alias = NewAliasOf(mRoot + "/Notes.txt");
  Boolean changed = true;
  EXPECT_EQ(Resolve(alias, &changed), mRoot + "/Notes.txt");
  EXPECT_FALSE(changed);

  // Replaced by a save that wrote a new file: still the file at that path.
  std::filesystem::rename(mRoot + "/Notes.txt", mRoot + "/Notes.old");
  WriteTextFile(mRoot + "/Notes.txt", "y");
  EXPECT_EQ(Resolve(alias, &changed), mRoot + "/Notes.txt");
  EXPECT_TRUE(changed);

  std::filesystem::remove(mRoot + "/Notes.txt");
  std::filesystem::remove(mRoot + "/Notes.old");
  OSErr err = noErr;
  EXPECT_EQ(Resolve(alias, nullptr, &err), "");
  EXPECT_EQ(err, fnfErr);
  DisposeHandle(alias);
}

TEST_F(AliasesTest, ReusedInodeNumberIsNotTakenForTheFile) {
  WriteTextFile(mRoot + "/folder/Newer.txt", "y");
  const FSRef newer = RefOf(mRoot + "/folder/Newer.txt");
  // A record of a file, now gone, whose inode number the file system has given to Newer.txt.
  auto record = [&](const std::string& inBirth) {
    return HandleWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                      "<key>QuorvaneAlias</key><integer>1</integer><key>Path</key><string>" +
                      mRoot + "/folder/Gone.txt</string><key>Device</key><integer>" + std::to_string(newer.device) +
                      "</integer><key>Inode</key><integer>" + std::to_string(newer.inode) + "</integer>" + inBirth +
                      "</dict></plist>");
  };
  AliasHandle withBirth = record("<key>Birth</key><integer>1</integer>");
  AliasHandle withoutBirth = record("");
  OSErr err = noErr;
  EXPECT_EQ(Resolve(withBirth, nullptr, &err), "");
  EXPECT_EQ(err, fnfErr);
  EXPECT_EQ(Resolve(withoutBirth), mRoot + "/folder/Newer.txt") << "without a creation time the inode decides";
  DisposeHandle(withBirth);
  DisposeHandle(withoutBirth);
}

TEST_F(AliasesTest, OtherRecordsAreRejected) {
  const std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">";
  const std::string records[] = {
      std::string("\0\0\0\x96\0\x02\0\0", 8),  // a binary record of another system
      plist + "<array/></plist>",
      plist + "<dict><key>QuorvaneAlias</key><integer>2</integer><key>Path</key><string>/x</string>"
              "<key>Device</key><integer>1</integer><key>Inode</key><integer>1</integer></dict></plist>",
      plist + "<dict><key>QuorvaneAlias</key><integer>1</integer><key>Path</key><string>relative</string>"
              "<key>Device</key><integer>1</integer><key>Inode</key><integer>1</integer></dict></plist>",
      plist + "<dict><key>QuorvaneAlias</key><integer>1</integer><key>Path</key><string>/x</string></dict></plist>",
      plist + "<dict><key>QuorvaneAlias</key>",
  };
  for (const std::string& bytes : records) {
    AliasHandle alias = HandleWith(bytes);
    OSErr err = noErr;
    EXPECT_EQ(Resolve(alias, nullptr, &err), "");
    EXPECT_EQ(err, paramErr) << bytes;
    DisposeHandle(alias);
  }
  OSErr err = noErr;
  Resolve(nullptr, nullptr, &err);
  EXPECT_EQ(err, paramErr);
}

}  // namespace
