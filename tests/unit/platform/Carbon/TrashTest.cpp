#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

#include "Carbon/Files.h"
#include "support/TemporaryHome.h"

namespace {

class TrashTest : public TemporaryHome {
 protected:
  std::string Trash(const std::string& inPath) {
    const FSRef item = RefOf(inPath);
    FSRef trashed{};
    const OSStatus err = FSMoveObjectToTrashSync(&item, &trashed, kFSFileOperationDefaultOptions);
    EXPECT_EQ(err, noErr) << inPath;
    return err == noErr ? PathOf(trashed) : std::string();
  }
};

TEST_F(TrashTest, ItemGoesToTheHomeTrashWithItsRecord) {
  WriteTextFile(mRoot + "/docs/Grüße 1.txt", "x");
  const std::string trashed = Trash(mRoot + "/docs/Grüße 1.txt");
  EXPECT_EQ(trashed, mRoot + "/data/Trash/files/Grüße 1.txt");
  EXPECT_EQ(ReadTextFile(trashed), "x");
  EXPECT_FALSE(std::filesystem::exists(mRoot + "/docs/Grüße 1.txt"));

  const std::string record = ReadTextFile(mRoot + "/data/Trash/info/Grüße 1.txt.trashinfo");
  const std::regex form("\\[Trash Info\\]\nPath=(.*)\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(record, match, form)) << record;
  EXPECT_EQ(match[1].str(), mRoot + "/docs/Gr%C3%BC%C3%9Fe%201.txt");
  EXPECT_EQ(ModeOf(mRoot + "/data/Trash/info/Grüße 1.txt.trashinfo"), 0600u);
}

TEST_F(TrashTest, TakenNamesGetANumberBeforeTheExtension) {
  for (const char* folder : {"/a", "/b", "/c"}) WriteTextFile(mRoot + folder + "/Notes.txt", folder);
  WriteTextFile(mRoot + "/d/.profile", "p");
  WriteTextFile(mRoot + "/e/.profile", "p");
  EXPECT_EQ(Trash(mRoot + "/a/Notes.txt"), mRoot + "/data/Trash/files/Notes.txt");
  EXPECT_EQ(Trash(mRoot + "/b/Notes.txt"), mRoot + "/data/Trash/files/Notes.2.txt");
  // A name taken in files/ without a record is taken all the same.
  std::filesystem::remove(mRoot + "/data/Trash/info/Notes.txt.trashinfo");
  EXPECT_EQ(Trash(mRoot + "/c/Notes.txt"), mRoot + "/data/Trash/files/Notes.3.txt");
  EXPECT_EQ(Trash(mRoot + "/d/.profile"), mRoot + "/data/Trash/files/.profile");
  EXPECT_EQ(Trash(mRoot + "/e/.profile"), mRoot + "/data/Trash/files/.profile.2");
}

TEST_F(TrashTest, OtherVolumesUseTheirOwnTrashWithRelativePaths) {
  const std::string volume = MakeTemporaryFolder("/dev/shm/qv-volume-XXXXXX");
  if (volume.empty()) GTEST_SKIP() << "no second file system";
  // /dev/shm is the top of its file system: its Trash is /dev/shm/.Trash-<uid>, unless a
  // shared, sticky .Trash is there.
  struct stat st;
  if (lstat("/dev/shm/.Trash", &st) == 0) GTEST_SKIP() << "a shared Trash exists already";
  const std::string uid = std::to_string(getuid());
  WriteTextFile(volume + "/Notes.txt", "x");
  const bool hadOwnTrash = std::filesystem::exists("/dev/shm/.Trash-" + uid);
  const std::string trashed = Trash(volume + "/Notes.txt");
  EXPECT_EQ(trashed.rfind("/dev/shm/.Trash-" + uid + "/files/Notes", 0), 0u) << trashed;
  EXPECT_EQ(ModeOf("/dev/shm/.Trash-" + uid), 0700u);
  const std::string name = std::filesystem::path(trashed).filename();
  const std::string record = ReadTextFile("/dev/shm/.Trash-" + uid + "/info/" + name + ".trashinfo");
  EXPECT_NE(record.find("\nPath=" + volume.substr(strlen("/dev/shm/")) + "/Notes.txt\n"), std::string::npos) << record;
  if (hadOwnTrash) {
    std::filesystem::remove(trashed);
    std::filesystem::remove("/dev/shm/.Trash-" + uid + "/info/" + name + ".trashinfo");
  } else {
    std::filesystem::remove_all("/dev/shm/.Trash-" + uid);
  }
  std::filesystem::remove_all(volume);
}

TEST_F(TrashTest, FailureLeavesTheItemInPlace) {
  WriteTextFile(mRoot + "/Notes.txt", "x");
  WriteTextFile(mRoot + "/blocker", "not a folder");
  mEnvironment.Set("XDG_DATA_HOME", mRoot + "/blocker/data");
  const FSRef item = RefOf(mRoot + "/Notes.txt");
  FSRef trashed{};
  EXPECT_EQ(FSMoveObjectToTrashSync(&item, &trashed, kFSFileOperationDefaultOptions), dirNFErr);
  EXPECT_EQ(PathOf(item), mRoot + "/Notes.txt");
}

}  // namespace
