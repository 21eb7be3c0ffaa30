#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Carbon/Folders.h"
#include "support/TemporaryHome.h"

namespace {

class FoldersTest : public TemporaryHome {
 protected:
  std::string Find(FSVolumeRefNum inWhere, OSType inType, OSErr* outErr = nullptr) {
    FSRef folder{};
    const OSErr err = FSFindFolder(inWhere, inType, kCreateFolder, &folder);
    if (outErr) *outErr = err;
    return err == noErr ? PathOf(folder) : std::string();
  }
};

TEST_F(FoldersTest, UserFoldersAreTheXDGBaseDirectoriesMadePrivate) {
  const struct {
    OSType type;
    std::string path;
  } cases[] = {
      {kPreferencesFolderType, "/config"},      {kLogsFolderType, "/state"},
      {kApplicationSupportFolderType, "/data"}, {kCachedDataFolderType, "/cache"},
      {kApplicationsFolderType, "/data/applications"}, {kTrashFolderType, "/data/Trash/files"},
      {kTemporaryItemsFolderType, "/run/quorvane"},
  };
  for (const auto& c : cases) {
    for (FSVolumeRefNum domain : {kUserDomain, kOnAppropriateDisk}) {
      EXPECT_EQ(Find(domain, c.type), mRoot + c.path) << c.path;
      EXPECT_EQ(ModeOf(mRoot + c.path), 0700u) << c.path;
    }
  }
  EXPECT_EQ(ModeOf(mRoot + "/data/Trash/info"), 0700u);
  OSErr err = noErr;
  Find(kUserDomain, MakeOSType("ZZZZ"), &err);
  EXPECT_EQ(err, fnfErr);

  FSRef folder{};
  std::filesystem::remove_all(mRoot + "/cache");
  EXPECT_EQ(FSFindFolder(kUserDomain, kCachedDataFolderType, kDontCreateFolder, &folder), fnfErr);
}

TEST_F(FoldersTest, RelativeBaseDirectoriesAreIgnored) {
  mEnvironment.Set("XDG_CONFIG_HOME", "relative/config");
  EXPECT_EQ(Find(kUserDomain, kPreferencesFolderType), mRoot + "/.config");
}

TEST_F(FoldersTest, SystemDomainsGiveTheSystemApplicationDirectories) {
  mEnvironment.Set("XDG_DATA_DIRS", mRoot + "/local:" + mRoot + "/system");
  std::filesystem::create_directories(mRoot + "/local/applications");
  std::filesystem::create_directories(mRoot + "/system/applications");
  EXPECT_EQ(Find(kLocalDomain, kApplicationsFolderType), mRoot + "/local/applications");
  EXPECT_EQ(Find(kSystemDomain, kApplicationsFolderType), mRoot + "/system/applications");
  OSErr err = noErr;
  Find(kSystemDomain, kPreferencesFolderType, &err);
  EXPECT_EQ(err, fnfErr);
}

TEST_F(FoldersTest, TemporaryFolderMustBeOursAndPrivate) {
  OSErr err = noErr;
  std::filesystem::create_directory(mRoot + "/run/quorvane");
  chmod((mRoot + "/run/quorvane").c_str(), 0755);
  Find(kUserDomain, kTemporaryItemsFolderType, &err);
  EXPECT_EQ(err, permErr) << "a folder others can read is not private";

  std::filesystem::remove(mRoot + "/run/quorvane");
  std::filesystem::create_directory(mRoot + "/elsewhere");
  chmod((mRoot + "/elsewhere").c_str(), 0700);
  std::filesystem::create_directory_symlink(mRoot + "/elsewhere", mRoot + "/run/quorvane");
  Find(kUserDomain, kTemporaryItemsFolderType, &err);
  EXPECT_EQ(err, permErr) << "a link is never taken for the folder";

  // A runtime directory others may enter does not count: the /tmp fallback is used.
  chmod((mRoot + "/run").c_str(), 0755);
  EXPECT_EQ(Find(kUserDomain, kTemporaryItemsFolderType), "/tmp/quorvane-" + std::to_string(getuid()));
}

TEST_F(FoldersTest, VolumeLookupFindsOnlyFoldersOnThatVolume) {
  WriteTextFile(mRoot + "/Notes.txt", "x");
  const FSRef file = RefOf(mRoot + "/Notes.txt");
  FSCatalogInfo info{};
  ASSERT_EQ(FSGetCatalogInfo(&file, kFSCatInfoVolume, &info, nullptr, nullptr), noErr);
  EXPECT_EQ(Find(info.volume, kTemporaryItemsFolderType), mRoot + "/run/quorvane");
  EXPECT_EQ(Find(info.volume, kTrashFolderType), mRoot + "/data/Trash/files");

  const std::string elsewhere = MakeTemporaryFolder("/dev/shm/qv-run-XXXXXX");
  if (elsewhere.empty()) GTEST_SKIP() << "no second file system";
  mEnvironment.Set("XDG_RUNTIME_DIR", elsewhere);
  OSErr err = noErr;
  Find(info.volume, kTemporaryItemsFolderType, &err);
  EXPECT_EQ(err, fnfErr) << "the private folder is on another volume";
  Find(-7, kTemporaryItemsFolderType, &err);
  EXPECT_EQ(err, nsvErr);
  std::filesystem::remove_all(elsewhere);
}

}  // namespace
