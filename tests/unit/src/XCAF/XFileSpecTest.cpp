#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>

#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/CFPropertyList.h"
#include "CoreFoundation/CFURL.h"
#include "XCAF/XException.h"
#include "XCAF/XFileSpec.h"
#include "support/XFileTestSupport.h"
#include "desktop/ProcFs.h"
#include "Carbon/internal/FileReferences.h"

namespace {

using Messages = std::vector<std::string>;

// The exception's message and code, or "none".
std::string Thrown(const std::function<void()>& inAction) {
  try {
    inAction();
  } catch (const XException& e) {
    CFStringRef message = e.CopyMessage();
    const std::string text = XTestUTF8(message) + " | " + std::to_string(e.GetCode());
    if (message) CFRelease(message);
    return text;
  }
  return "none";
}

std::string SpecPath(const XFileSpec& inSpec) { return PathOf(*inSpec.GetFSRef()); }

std::string Name(const XFileSpec& inSpec) {
  CFStringRef name = inSpec.CopyName();
  const std::string text = XTestUTF8(name);
  CFRelease(name);
  return text;
}

class XFileSpecTest : public XFileTest {
 protected:
  std::string TemporaryFolder() const { return mRoot + "/run/quorvane"; }
};

TEST_F(XFileSpecTest, CreateModesMakeOnlyWhatIsMissing) {
  WriteTextFile(mRoot + "/file", "x");
  std::filesystem::create_directory(mRoot + "/folder");
  const FSRef parent = RefOf(mRoot);
  const struct {
    const char* name;
    UInt32 mode;
    std::string outcome;  // "file", "folder" or the exception
  } cases[] = {
      {"file", XFileSpec::kCreateFolder, "file"},
      {"folder", XFileSpec::kCreateFile, "folder"},
      {"newfile", XFileSpec::kCreateFile, "file"},
      {"newfolder", XFileSpec::kCreateFolder, "folder"},
      {"missing", XFileSpec::kMustExist, "OSStatus Error = -43 | -43"},
      {"missing", 7, "OSStatus Error = -43 | -43"},
  };
  for (const auto& c : cases) {
    std::string outcome = Thrown([&] {
      XTestString name(c.name);
      XFileSpec spec(&parent, name, c.mode);
      EXPECT_EQ(SpecPath(spec), mRoot + "/" + c.name);
    });
    if (outcome == "none") outcome = std::filesystem::is_directory(mRoot + "/" + c.name) ? "folder" : "file";
    EXPECT_EQ(outcome, c.outcome) << c.name;
  }
  EXPECT_EQ(ModeOf(mRoot + "/newfile"), 0600u);
  EXPECT_EQ(ReadTextFile(mRoot + "/file"), "x");
}

// Repeats a piece of UTF-8 text.
std::string Times(int inCount, const std::string& inText) {
  std::string result;
  for (int i = 0; i < inCount; ++i) result += inText;
  return result;
}

TEST_F(XFileSpecTest, LongNamesAreCutTo255BytesBetweenCharacters) {
  const FSRef parent = RefOf(mRoot);
  const struct {
    std::string name, kept;
  } cases[] = {
      {std::string(300, 'n'), std::string(255, 'n')},
      {Times(200, "é"), Times(127, "é")},                         // 200 units, but 400 bytes
      {"a" + Times(150, "😀"), "a" + Times(63, "😀")},             // unit 255 is half a pair
      {std::string(254, 'x') + "é", std::string(254, 'x')},       // no half character
      {std::string(252, 'x') + "€", std::string(252, 'x') + "€"},  // exactly 255 bytes
  };
  for (const auto& c : cases) {
    const std::string outcome = Thrown([&] {
      XTestString name(c.name);
      XFileSpec spec(&parent, name, XFileSpec::kCreateFile);
      EXPECT_EQ(SpecPath(spec), mRoot + "/" + c.kept);
    });
    EXPECT_EQ(outcome, "none") << c.kept;
  }
}

TEST_F(XFileSpecTest, MissingArgumentsAreAssertedAndThrown) {
  const FSRef parent = RefOf(mRoot);
  EXPECT_EQ(Thrown([] { XFileSpec spec(static_cast<const FSRef*>(NULL), CFSTR("x"), 0); }),
            "OSStatus Error = -50 | -50");
  EXPECT_EQ(Thrown([&] { XFileSpec spec(&parent, static_cast<CFStringRef>(NULL), 0); }), "OSStatus Error = -50 | -50");
  EXPECT_EQ(Assertions("inParentDir != __null").size(), 1u);
  EXPECT_EQ(Assertions("inFileName != __null").size(), 1u);
}

TEST_F(XFileSpecTest, URLsNeedTheirFolder) {
  auto url = [](const std::string& inPath) {
    return CFURLCreateFromFileSystemRepresentation(NULL, reinterpret_cast<const UInt8*>(inPath.c_str()),
                                                   static_cast<CFIndex>(inPath.size()), false);
  };
  CFContainer<CFURLRef> missing(url(mRoot + "/missing")), inMissingFolder(url(mRoot + "/none/file"));
  EXPECT_EQ(Thrown([] { XFileSpec spec(static_cast<CFURLRef>(NULL), 0); }), "url | -123");
  EXPECT_EQ(Thrown([&] { XFileSpec spec(missing.Get(), XFileSpec::kMustExist); }),
            "CFURLGetFSRef( url, &mFileRef ) | -123");
  EXPECT_EQ(Thrown([&] { XFileSpec spec(inMissingFolder.Get(), XFileSpec::kCreateFile); }),
            "CFURLGetFSRef( url, &mFileRef ) | -123");
  XFileSpec created(missing.Get(), XFileSpec::kCreateFile);
  EXPECT_EQ(SpecPath(created), mRoot + "/missing");
}

TEST_F(XFileSpecTest, StandardFoldersAreFoundAndMade) {
  XFileSpec folder(kUserDomain, kPreferencesFolderType, CFSTR("Quorvane"), XFileSpec::kCreateFolder);
  EXPECT_EQ(SpecPath(folder), mRoot + "/config/Quorvane");
  XFileSpec file(kOnAppropriateDisk, kTemporaryItemsFolderType, CFSTR("Zembrix-Clipboard-1.txt"),
                 XFileSpec::kCreateFile);
  EXPECT_EQ(SpecPath(file), TemporaryFolder() + "/Zembrix-Clipboard-1.txt");
}

TEST_F(XFileSpecTest, TemporaryNamesPutTheSuffixBeforeTheExtension) {
  const FSRef parent = RefOf(mRoot);
  const struct {
    std::string name, expected;
  } cases[] = {
      {"Engine", "Engine 3"},
      {"a.b.txt", "a.b 3.txt"},
      {".profile", " 3.profile"},
      // Within the file system's 255 bytes the suffix and the extension stay whole.
      {std::string(251, 'y') + ".txt", std::string(249, 'y') + " 3.txt"},
      {Times(125, "é") + ".txt", Times(124, "é") + " 3.txt"},
      {"a." + std::string(253, 'e'), " 3." + std::string(252, 'e')},  // then the extension
  };
  for (const auto& c : cases) {
    XTestString name(c.name);
    XFileSpec spec(&parent, name, XFileSpec::kCreateFile);
    std::unique_ptr<XFileSpec> temporary(spec.NewTemporarySpec(kTemporaryItemsFolderType, CFSTR(" 3")));
    EXPECT_EQ(SpecPath(*temporary), TemporaryFolder() + "/" + c.expected);
    EXPECT_EQ(ReadTextFile(SpecPath(*temporary)), "");
  }

  // Without a suffix the name says who writes it: pid, start time and a UUID.
  const auto self = qvdesktop::ReadProcessIdentity(getpid());
  ASSERT_TRUE(self);
  const std::string writer = "-" + std::to_string(self->pid) + "-" + std::to_string(self->startTime) + "-";
  XFileSpec recent(&parent, CFSTR("Quorvane Recent Applications.plist"), XFileSpec::kCreateFile);
  std::unique_ptr<XFileSpec> twin(recent.NewTemporarySpec(kTemporaryItemsFolderType, NULL));
  EXPECT_TRUE(std::regex_match(Name(*twin), std::regex("Quorvane Recent Applications" + writer +
                                                       "[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.plist")))
      << Name(*twin);
}

TEST_F(XFileSpecTest, TemporaryNameThatExistsThrowsAndMakesNothing) {
  const FSRef parent = RefOf(mRoot);
  XFileSpec spec(&parent, CFSTR("Engine"), XFileSpec::kCreateFile);
  std::unique_ptr<XFileSpec> first(spec.NewTemporarySpec(kTemporaryItemsFolderType, CFSTR(" 3")));
  EXPECT_EQ(Thrown([&] { delete spec.NewTemporarySpec(kTemporaryItemsFolderType, CFSTR(" 3")); }), "!exists | -123");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(TemporaryFolder()), {}), 1);
}

TEST_F(XFileSpecTest, TemporaryFilesStayOnTheTargetsVolume) {
  const std::string runtime = MakeTemporaryFolder("/dev/shm/qv-run-XXXXXX");
  if (runtime.empty()) GTEST_SKIP() << "no second file system";
  mEnvironment->Set("XDG_RUNTIME_DIR", runtime);
  const FSRef parent = RefOf(mRoot);
  XFileSpec spec(&parent, CFSTR("Macros.plist"), XFileSpec::kCreateFile);
  std::unique_ptr<XFileSpec> temporary(spec.NewTemporarySpec(kTemporaryItemsFolderType, CFSTR("-t")));
  EXPECT_EQ(SpecPath(*temporary), mRoot + "/Macros-t.plist") << "beside the target, where it can be exchanged";
  std::filesystem::remove_all(runtime);
}

TEST_F(XFileSpecTest, UniqueTrashNameSkipsTakenNamesAndReservesItsRecordFirst) {
  const std::string trash = mRoot + "/data/Trash";
  WriteTextFile(trash + "/files/a.txt", "");
  WriteTextFile(trash + "/files/a 1.txt", "");
  const FSRef parent = RefOf(mRoot);
  XFileSpec spec(&parent, CFSTR("a.txt"), XFileSpec::kCreateFile);
  std::unique_ptr<XFileSpec> reserved(spec.NewUniqueTrashSpec());
  ASSERT_NE(reserved, nullptr);
  EXPECT_EQ(SpecPath(*reserved), trash + "/files/a 2.txt");
  EXPECT_EQ(ReadTextFile(SpecPath(*reserved)), "");
  const std::string record = ReadTextFile(trash + "/info/a 2.txt.trashinfo");
  EXPECT_EQ(record.rfind("[Trash Info]\nPath=" + mRoot + "/a.txt\nDeletionDate=", 0), 0u) << record;

  // A record alone holds its name too; the records tried on the way are taken back.
  WriteTextFile(trash + "/info/a 3.txt.trashinfo", "");
  std::unique_ptr<XFileSpec> next(spec.NewUniqueTrashSpec());
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(SpecPath(*next), trash + "/files/a 4.txt");
  std::vector<std::string> records;
  for (const auto& entry : std::filesystem::directory_iterator(trash + "/info"))
    records.push_back(entry.path().filename());
  std::sort(records.begin(), records.end());
  EXPECT_EQ(records, (Messages{"a 2.txt.trashinfo", "a 3.txt.trashinfo", "a 4.txt.trashinfo"}));
}

TEST_F(XFileSpecTest, UniqueTrashNameWithoutATrashIsBesideTheItem) {
  WriteTextFile(mRoot + "/blocker", "not a folder");
  mEnvironment->Set("XDG_DATA_HOME", mRoot + "/blocker/data");
  const FSRef parent = RefOf(mRoot);
  XFileSpec spec(&parent, CFSTR("a.txt"), XFileSpec::kCreateFile);
  std::unique_ptr<XFileSpec> reserved(spec.NewUniqueTrashSpec());
  ASSERT_NE(reserved, nullptr);
  EXPECT_EQ(SpecPath(*reserved), mRoot + "/a 1.txt");
}

TEST_F(XFileSpecTest, QuotedPathIsOneShellWord) {
  const std::string path = mRoot + "/it's a \"file\" $HOME";
  WriteTextFile(path, "");
  XFileSpec spec(RefOf(path));
  CFCS quoted(spec.CopyQuotedPOSIXPath());
  EXPECT_EQ(XTestUTF8(quoted.Get()), "'" + mRoot + "/it'\"'\"'s a \"file\" $HOME'");
  FILE* shell = popen(("printf %s " + XTestUTF8(quoted.Get())).c_str(), "r");
  ASSERT_NE(shell, nullptr);
  char echoed[4096] = "";
  const size_t length = fread(echoed, 1, sizeof echoed - 1, shell);
  pclose(shell);
  EXPECT_EQ(std::string(echoed, length), path);
}

TEST_F(XFileSpecTest, FailedDeleteAndTrashAreLoggedAndKeepTheSpec) {
  WriteTextFile(mRoot + "/full/a", "x");
  XFileSpec folder(RefOf(mRoot + "/full"));
  EXPECT_FALSE(folder.Delete());

  WriteTextFile(mRoot + "/Notes.txt", "x");
  XFileSpec gone(RefOf(mRoot + "/Notes.txt"));
  std::filesystem::remove(mRoot + "/Notes.txt");
  const FSRef before = *gone.GetFSRef();
  EXPECT_FALSE(gone.MoveToTrash());
  EXPECT_EQ(std::memcmp(&before, gone.GetFSRef(), sizeof before), 0);
  EXPECT_EQ(LogMessages(), (Messages{"Failed to delete file " + mRoot + "/full with error -47",
                                     "Failed to trash file Unknown with error -43"}));
}

TEST_F(XFileSpecTest, MoveToTrashFollowsTheItem) {
  WriteTextFile(mRoot + "/Notes.txt", "x");
  XFileSpec spec(RefOf(mRoot + "/Notes.txt"));
  EXPECT_TRUE(spec.MoveToTrash());
  EXPECT_EQ(SpecPath(spec), mRoot + "/data/Trash/files/Notes.txt");
  EXPECT_TRUE(LogMessages().empty());
}

TEST_F(XFileSpecTest, PropertyListsAreWrittenSafelyAndReadBack) {
  WriteTextFile(mRoot + "/Recent.plist", "old");
  XFileSpec spec(RefOf(mRoot + "/Recent.plist"));
  const void* values[] = {kCFBooleanTrue};
  CFContainer<CFArrayRef> list(CFArrayCreate(NULL, values, 1, &kCFTypeArrayCallBacks));
  for (bool fallback : {false, true}) {
    qvcarbon::SetExchangeFallbackForTesting(fallback);
    spec.WritePropertyList(list.Get());
    qvcarbon::SetExchangeFallbackForTesting(false);
    CFContainer<CFPropertyListRef> read(spec.CopyPropertyList());
    EXPECT_TRUE(CFEqual(read.Get(), list.Get()));
    EXPECT_EQ(SpecPath(spec), mRoot + "/Recent.plist") << "the file spec names the new contents at the same path";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(TemporaryFolder()), {}), 0);
    EXPECT_EQ(ModeOf(mRoot + "/Recent.plist"), 0600u);
  }

  WriteTextFile(mRoot + "/Broken.plist", "<plist><dict><key>a</key></plist>");
  const std::string parseError = Thrown([&] { CFRelease(XFileSpec(RefOf(mRoot + "/Broken.plist")).CopyPropertyList()); });
  EXPECT_TRUE(parseError.size() > 7 && parseError.compare(parseError.size() - 7, 7, " | -123") == 0) << parseError;
  XFileSpec gone(RefOf(mRoot + "/Broken.plist"));
  std::filesystem::remove(mRoot + "/Broken.plist");
  EXPECT_EQ(Thrown([&] { CFRelease(gone.CopyData()); }), "result != NULL | -123");
}

TEST_F(XFileSpecTest, NamesAndFinderInformation) {
  WriteTextFile(mRoot + "/org.example.Editor.desktop", "[Desktop Entry]\nType=Application\nName=Editor\n");
  XFileSpec entry(RefOf(mRoot + "/org.example.Editor.desktop"));
  CFCS display(entry.CopyDisplayName());
  EXPECT_EQ(XTestUTF8(display.Get()), "Editor");
  EXPECT_EQ(Name(entry), "org.example.Editor.desktop");

  const OSType creator = 0x7A515645, type = 0x70726566;  // 'zQVE', 'pref'
  try {
    entry.SetCreatorAndType(creator, type);
    FileInfo info{};
    entry.GetFinderInfo(&info);
    EXPECT_EQ(info.fileCreator, creator);
    EXPECT_EQ(info.fileType, type);
  } catch (const XException& e) {
    EXPECT_EQ(e.GetCode(), errFSOperationNotSupported) << "only a file system without extended attributes may refuse";
  }

  std::filesystem::remove(mRoot + "/org.example.Editor.desktop");
  EXPECT_EQ(Name(entry), "Unknown");
  CFCS gone(entry.CopyDisplayName());
  EXPECT_EQ(XTestUTF8(gone.Get()), "Unknown");
}

}  // namespace
