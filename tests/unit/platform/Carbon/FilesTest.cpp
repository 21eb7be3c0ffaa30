#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "Carbon/Files.h"
#include "support/TemporaryHome.h"
#include "Carbon/internal/FileErrors.h"
#include "Carbon/internal/FileReferences.h"

namespace {

class FilesTest : public TemporaryHome {
 protected:
  OSErr MakeChild(const std::u16string& inName, FSRef* outRef) {
    const FSRef folder = RefOf(mRoot);
    return FSMakeFSRefUnicode(&folder, static_cast<UniCharCount>(inName.size()),
                              reinterpret_cast<const UniChar*>(inName.data()), kTextEncodingUnknown, outRef);
  }
  OSErr CreateFile(const std::string& inName, FSRef* outRef) {
    const FSRef folder = RefOf(mRoot);
    const std::u16string name = UTF16(inName);
    return FSCreateFileUnicode(&folder, static_cast<UniCharCount>(name.size()),
                               reinterpret_cast<const UniChar*>(name.data()), kFSCatInfoNone, nullptr, outRef);
  }
};

TEST_F(FilesTest, ReferenceNamesItsObjectNotItsPath) {
  const std::string path = mRoot + "/Notes.txt";
  WriteTextFile(path, "x");
  const FSRef ref = RefOf(path);
  EXPECT_EQ(PathOf(ref), path);

  // Moved away: the path no longer leads to the object.
  std::filesystem::rename(path, mRoot + "/Moved.txt");
  EXPECT_EQ(PathOf(ref), "");
  UInt8 buffer[256];
  EXPECT_EQ(FSRefMakePath(&ref, buffer, sizeof buffer), fnfErr);

  // Another file at the same path is another object.
  WriteTextFile(path, "y");
  const FSRef other = RefOf(path);
  EXPECT_EQ(FSRefMakePath(&ref, buffer, sizeof buffer), fnfErr);
  EXPECT_EQ(FSCompareFSRefs(&ref, &other), errFSRefsDifferent);
  EXPECT_EQ(FSCompareFSRefs(&other, &other), noErr);
}

TEST_F(FilesTest, PathsThroughLinksNameTheRealObject) {
  WriteTextFile(mRoot + "/real/Notes.txt", "x");
  std::filesystem::create_directory_symlink(mRoot + "/real", mRoot + "/link");
  std::filesystem::create_symlink(mRoot + "/real/Notes.txt", mRoot + "/real/Shortcut.txt");

  EXPECT_EQ(PathOf(RefOf(mRoot + "/link/Notes.txt")), mRoot + "/real/Notes.txt");
  EXPECT_EQ(PathOf(RefOf(mRoot + "/real/Shortcut.txt")), mRoot + "/real/Notes.txt");
  FSRef leaf{};
  const std::string shortcut = mRoot + "/link/Shortcut.txt";
  ASSERT_EQ(FSPathMakeRefWithOptions(reinterpret_cast<const UInt8*>(shortcut.c_str()),
                                     kFSPathMakeRefDoNotFollowLeafSymlink, &leaf, nullptr),
            noErr);
  EXPECT_EQ(PathOf(leaf), mRoot + "/real/Shortcut.txt");
}

TEST_F(FilesTest, NameMustBeOnePathComponent) {
  const UniChar loneSurrogate[] = {'a', 0xD800};
  FSRef ref;
  EXPECT_EQ(FSMakeFSRefUnicode(nullptr, 1, loneSurrogate, kTextEncodingUnknown, &ref), paramErr);
  const FSRef folder = RefOf(mRoot);
  EXPECT_EQ(FSMakeFSRefUnicode(&folder, 2, loneSurrogate, kTextEncodingUnknown, &ref), bdNamErr);
  const std::u16string badNames[] = {u"", u".", u"..", u"a/b", u"../etc", std::u16string(u"a\0b", 3)};
  for (const std::u16string& name : badNames)
    EXPECT_EQ(MakeChild(name, &ref), bdNamErr) << name.size();
  EXPECT_EQ(MakeChild(u"missing", &ref), fnfErr);
}

TEST_F(FilesTest, CreationIsExclusivePrivateAndNeverFollowsLinks) {
  FSRef file;
  ASSERT_EQ(CreateFile("Data.plist", &file), noErr);
  EXPECT_EQ(PathOf(file), mRoot + "/Data.plist");
  EXPECT_EQ(ModeOf(mRoot + "/Data.plist"), 0600u);
  EXPECT_EQ(CreateFile("Data.plist", &file), dupFNErr);

  // A link planted under the name is never written through.
  WriteTextFile(mRoot + "/victim", "keep");
  std::filesystem::create_symlink(mRoot + "/victim", mRoot + "/planted");
  EXPECT_EQ(CreateFile("planted", &file), dupFNErr);
  EXPECT_EQ(ReadTextFile(mRoot + "/victim"), "keep");

  const FSRef parent = RefOf(mRoot);
  const std::u16string name = u"Folder";
  FSRef folder;
  ASSERT_EQ(FSCreateDirectoryUnicode(&parent, static_cast<UniCharCount>(name.size()),
                                     reinterpret_cast<const UniChar*>(name.data()), kFSCatInfoNone, nullptr, &folder),
            noErr);
  EXPECT_EQ(ModeOf(mRoot + "/Folder"), 0700u);
}

TEST_F(FilesTest, CatalogInfoGivesNameParentKindAndFinderInfo) {
  FSRef file;
  ASSERT_EQ(CreateFile("Grüße.txt", &file), noErr);
  FSCatalogInfo info{};
  HFSUniStr255 name{};
  FSRef parent;
  ASSERT_EQ(FSGetCatalogInfo(&file, kFSCatInfoNodeFlags | kFSCatInfoVolume | kFSCatInfoFinderInfo, &info, &name,
                             &parent),
            noErr);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(name.unicode), name.length), u"Grüße.txt");
  EXPECT_EQ(PathOf(parent), mRoot);
  EXPECT_EQ(info.nodeFlags & kFSNodeIsDirectoryMask, 0);
  EXPECT_LE(info.volume, -100);
  EXPECT_EQ(std::memcmp(info.finderInfo, FSCatalogInfo{}.finderInfo, 16), 0) << "a new file has no Finder information";

  FileInfo finder{};
  finder.fileType = 0x70726566;  // 'pref'
  finder.fileCreator = 0x7A515645;
  std::memcpy(info.finderInfo, &finder, sizeof finder);
  const OSErr set = FSSetCatalogInfo(&file, kFSCatInfoFinderInfo, &info);
  if (set == errFSOperationNotSupported) GTEST_SKIP() << "no extended attributes here";
  ASSERT_EQ(set, noErr);
  FSCatalogInfo again{};
  ASSERT_EQ(FSGetCatalogInfo(&file, kFSCatInfoFinderInfo, &again, nullptr, nullptr), noErr);
  EXPECT_EQ(std::memcmp(again.finderInfo, &finder, sizeof finder), 0);

  const FSRef root = RefOf("/");
  EXPECT_EQ(FSGetCatalogInfo(&root, kFSCatInfoNone, nullptr, nullptr, &parent), fnfErr);
}

TEST_F(FilesTest, DeleteRemovesFilesLinksAndOnlyEmptyFolders) {
  WriteTextFile(mRoot + "/full/a", "x");
  const FSRef full = RefOf(mRoot + "/full");
  EXPECT_EQ(FSDeleteObject(&full), fBsyErr);
  const FSRef file = RefOf(mRoot + "/full/a");
  EXPECT_EQ(FSDeleteObject(&file), noErr);
  EXPECT_EQ(FSDeleteObject(&full), noErr);
  EXPECT_FALSE(std::filesystem::exists(mRoot + "/full"));
  EXPECT_EQ(FSDeleteObject(&file), fnfErr);
}

TEST_F(FilesTest, RenameKeepsTheFolderAndNeverReplacesAnItem) {
  WriteTextFile(mRoot + "/a", "first");
  WriteTextFile(mRoot + "/taken", "second");
  const FSRef file = RefOf(mRoot + "/a");
  const auto rename = [&](const std::string& inName, FSRef* outRef) {
    const std::u16string name = UTF16(inName);
    return FSRenameUnicode(&file, static_cast<UniCharCount>(name.size()), reinterpret_cast<const UniChar*>(name.data()),
                           kTextEncodingUnknown, outRef);
  };
  EXPECT_EQ(rename("taken", nullptr), dupFNErr);
  EXPECT_EQ(ReadTextFile(mRoot + "/taken"), "second");
  EXPECT_EQ(rename("sub/b", nullptr), bdNamErr);

  FSRef renamed;
  ASSERT_EQ(rename("b", &renamed), noErr);
  EXPECT_EQ(PathOf(renamed), mRoot + "/b");
  EXPECT_EQ(ReadTextFile(mRoot + "/b"), "first");
  EXPECT_FALSE(std::filesystem::exists(mRoot + "/a"));
}

class FilesExchangeTest : public FilesTest, public ::testing::WithParamInterface<bool> {
 protected:
  void TearDown() override {
    qvcarbon::SetExchangeFallbackForTesting(false);
    FilesTest::TearDown();
  }
};

TEST_P(FilesExchangeTest, EachPathGetsTheOtherContents) {
  qvcarbon::SetExchangeFallbackForTesting(GetParam());
  WriteTextFile(mRoot + "/new", "new contents");
  WriteTextFile(mRoot + "/target", "old");
  const FSRef temporary = RefOf(mRoot + "/new");
  const FSRef target = RefOf(mRoot + "/target");

  ASSERT_EQ(FSExchangeObjects(&temporary, &target), noErr);
  EXPECT_EQ(ReadTextFile(mRoot + "/target"), "new contents");
  EXPECT_EQ(ReadTextFile(mRoot + "/new"), "old");
  // The references went with their objects.
  EXPECT_EQ(PathOf(temporary), "");
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(mRoot)) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"new", "run", "target"})) << "no file left aside";
}

INSTANTIATE_TEST_SUITE_P(OneStepAndFallback, FilesExchangeTest, ::testing::Bool());

TEST_F(FilesTest, ExchangeNeedsBothObjectsOnOneVolume) {
  WriteTextFile(mRoot + "/target", "old");
  const FSRef target = RefOf(mRoot + "/target");
  FSRef gone = RefOf(mRoot + "/target");
  gone.inode += 1;
  EXPECT_EQ(FSExchangeObjects(&gone, &target), fnfErr);
  const std::string elsewhere = MakeTemporaryFolder("/dev/shm/qv-files-XXXXXX");
  if (elsewhere.empty()) GTEST_SKIP() << "no second file system";
  WriteTextFile(elsewhere + "/new", "new");
  const FSRef other = RefOf(elsewhere + "/new");
  EXPECT_EQ(FSExchangeObjects(&other, &target), diffVolErr);
  EXPECT_EQ(ReadTextFile(mRoot + "/target"), "old");
  std::filesystem::remove_all(elsewhere);
}

TEST_F(FilesTest, ForkReadsWritesAndPositions) {
  WriteTextFile(mRoot + "/data", "0123456789");
  const FSRef file = RefOf(mRoot + "/data");
  FSIORefNum fork = -1;
  ASSERT_EQ(FSOpenFork(&file, 0, nullptr, fsRdWrPerm, &fork), noErr);

  char buffer[16] = {};
  ByteCount got = 0;
  EXPECT_EQ(FSReadFork(fork, fsFromStart, 2, 3, buffer, &got), noErr);
  EXPECT_EQ(std::string(buffer, got), "234");
  EXPECT_EQ(FSReadFork(fork, fsAtMark, 99, 2, buffer, &got), noErr) << "the offset is ignored at the mark";
  EXPECT_EQ(std::string(buffer, got), "56");
  EXPECT_EQ(FSReadFork(fork, fsFromMark, 1, 2, buffer, &got), noErr);
  EXPECT_EQ(std::string(buffer, got), "89");
  EXPECT_EQ(FSReadFork(fork, fsFromLEOF, -4, 10, buffer, &got), eofErr);
  EXPECT_EQ(std::string(buffer, got), "6789");
  EXPECT_EQ(FSReadFork(fork, fsFromStart, -1, 1, buffer, &got), posErr);

  SInt64 position = 0, size = 0;
  EXPECT_EQ(FSSetForkPosition(fork, fsFromStart, 11), posErr);
  EXPECT_EQ(FSSetForkPosition(fork, fsFromStart, 8), noErr);
  EXPECT_EQ(FSSetForkSize(fork, fsFromStart, 4), noErr);
  EXPECT_EQ(FSGetForkPosition(fork, &position), noErr);
  EXPECT_EQ(position, 4) << "the mark never stays past the end";
  EXPECT_EQ(FSWriteFork(fork, fsFromLEOF, 0, 2, "ab", nullptr), noErr);
  EXPECT_EQ(FSGetForkSize(fork, &size), noErr);
  EXPECT_EQ(size, 6);
  EXPECT_EQ(FSFlushFork(fork), noErr);
  EXPECT_EQ(FSCloseFork(fork), noErr);
  EXPECT_EQ(ReadTextFile(mRoot + "/data"), "0123ab");

  EXPECT_EQ(FSCloseFork(fork), rfNumErr);
  EXPECT_EQ(FSReadFork(STDIN_FILENO, fsFromStart, 0, 1, buffer, &got), rfNumErr) << "only forks opened here";
}

TEST_F(FilesTest, ForkOpensOnlyWhatTheReferenceNames) {
  WriteTextFile(mRoot + "/data", "x");
  std::filesystem::create_symlink(mRoot + "/data", mRoot + "/link");
  FSRef link{};
  const std::string linkPath = mRoot + "/link";
  ASSERT_EQ(FSPathMakeRefWithOptions(reinterpret_cast<const UInt8*>(linkPath.c_str()),
                                     kFSPathMakeRefDoNotFollowLeafSymlink, &link, nullptr),
            noErr);
  FSIORefNum fork = -1;
  EXPECT_EQ(FSOpenFork(&link, 0, nullptr, fsRdPerm, &fork), permErr);
  const FSRef folder = RefOf(mRoot);
  EXPECT_EQ(FSOpenFork(&folder, 0, nullptr, fsRdPerm, &fork), notAFileErr);
  const FSRef file = RefOf(mRoot + "/data");
  const UniChar resource[] = {'R'};
  EXPECT_EQ(FSOpenFork(&file, 1, resource, fsRdPerm, &fork), errFSForkNotFound);
  ASSERT_EQ(FSOpenFork(&file, 0, nullptr, fsRdPerm, &fork), noErr);
  EXPECT_EQ(FSWriteFork(fork, fsFromStart, 0, 1, "y", nullptr), wrPermErr);
  EXPECT_EQ(FSCloseFork(fork), noErr);
}

TEST(FileErrorsTest, ErrnoValuesMapToFileManagerCodes) {
  const std::pair<int, OSErr> cases[] = {
      {0, noErr},         {ENOENT, fnfErr},      {ENOTDIR, dirNFErr}, {EEXIST, dupFNErr},   {EACCES, permErr},
      {ELOOP, permErr},   {EROFS, wPrErr},       {ENOSPC, dskFulErr}, {ENOTEMPTY, fBsyErr}, {EXDEV, diffVolErr},
      {EMFILE, tmfoErr},  {ENAMETOOLONG, bdNamErr}, {EIO, ioErr},
  };
  for (const auto& [error, code] : cases) EXPECT_EQ(qvcarbon::FileErrorFromErrno(error), code) << std::strerror(error);
}

}  // namespace
