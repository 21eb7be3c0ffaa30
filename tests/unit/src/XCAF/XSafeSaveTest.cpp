#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "CoreFoundation/CFData.h"
#include "CFMethods/CFFunctions.h"
#include "desktop/ProcFs.h"
#include "XCAF/XException.h"
#include "XCAF/XFile.h"
#include "support/XFileTestSupport.h"
#include "Carbon/internal/FileReferences.h"

namespace {

class XSafeSaveTest : public XFileTest {
 protected:
  void SetUp() override {
    XFileTest::SetUp();
    WriteTextFile(mPath = mRoot + "/Macros.plist", "old contents");
  }
  // The files of the temporary folder.
  std::vector<std::string> Temporaries() const {
    std::vector<std::string> names;
    const std::string folder = mRoot + "/run/quorvane";
    if (std::filesystem::exists(folder))
      for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
  }
  std::string mPath;
};

TEST_F(XSafeSaveTest, CommitReplacesTheContentsAtOnce) {
  XFile file(RefOf(mPath));
  file.OpenSafeSave(fsRdWrPerm);
  ASSERT_EQ(Temporaries().size(), 1u);
  EXPECT_EQ(Temporaries()[0].rfind("Macros-", 0), 0u);
  file.Write("new", 3, 0, fsFromStart);
  EXPECT_EQ(ReadTextFile(mPath), "old contents") << "the real file is never written in place";
  file.CommitSafeSave();

  EXPECT_EQ(ReadTextFile(mPath), "new");
  EXPECT_EQ(PathOf(*file.GetFSRef()), mPath) << "same name, and the reference still names the file";
  EXPECT_TRUE(Temporaries().empty());
  EXPECT_EQ(ModeOf(mPath), 0600u);
  EXPECT_TRUE(file.Delete());
  EXPECT_FALSE(std::filesystem::exists(mPath));
}

TEST_F(XSafeSaveTest, FailedCommitDiscardsTheNewContents) {
  XFile file(RefOf(mPath));
  file.OpenSafeSave(fsRdWrPerm);
  file.Write("new", 3, 0, fsFromStart);
  std::filesystem::rename(mPath, mRoot + "/Moved.plist");
  try {
    file.CommitSafeSave();
    ADD_FAILURE() << "the exchange cannot succeed";
  } catch (const XException& e) {
    EXPECT_EQ(e.GetCode(), fnfErr);
  }
  EXPECT_TRUE(Temporaries().empty());
  EXPECT_EQ(ReadTextFile(mRoot + "/Moved.plist"), "old contents");
}

TEST_F(XSafeSaveTest, AbandonedAndFailedSavesLeaveNoTemporaryFile) {
  {
    XFile file(RefOf(mPath));
    file.OpenSafeSave(fsRdWrPerm);
    file.Write("draft", 5, 0, fsFromStart);
    file.Close();
    EXPECT_EQ(Assertions("mpSafeSaveFile == __null").size(), 1u);
    EXPECT_TRUE(Temporaries().empty()) << "closed without commit";
  }
  {
    XFile file(RefOf(mPath));
    file.OpenSafeSave(fsRdWrPerm);
  }
  EXPECT_TRUE(Temporaries().empty()) << "destroyed while saving";
  {
    XFile file(RefOf(mPath));
    EXPECT_THROW(file.OpenSafeSave(99), XException) << "no such permission";
    EXPECT_TRUE(Temporaries().empty()) << "its fork could not be opened";
    file.OpenSafeSave(fsRdWrPerm);
    file.CommitSafeSave();
  }
  XFileSpec spec(RefOf(mPath));
  EXPECT_THROW(spec.WriteDataSafely(NULL), XException);
  EXPECT_TRUE(Temporaries().empty()) << "the data could not be written";
  EXPECT_EQ(ReadTextFile(mPath), "");

  XFile file(RefOf(mPath));
  file.DeleteSafeSaveFile();
  EXPECT_EQ(Assertions("mpSafeSaveFile != __null").size(), 1u);
  file.OpenSafeSave(fsRdWrPerm);
  EXPECT_TRUE(file.Delete()) << "deletes the temporary file, then the real one";
  EXPECT_TRUE(Temporaries().empty());
  EXPECT_FALSE(std::filesystem::exists(mPath));
}

TEST_F(XSafeSaveTest, NamesNearTheLengthLimitAreSaved) {
  // 250 bytes: too long for a "-<UUID>" or ".qv-exchange" tail.
  WriteTextFile(mPath = mRoot + "/" + std::string(244, 'n') + ".plist", "old");
  for (bool fallback : {false, true}) {
    qvcarbon::SetExchangeFallbackForTesting(fallback);
    XFile file(RefOf(mPath));
    file.OpenSafeSave(fsRdWrPerm);
    file.Write("new", 3, 0, fsFromStart);
    EXPECT_NO_THROW(file.CommitSafeSave());
    CFContainer<CFDataRef> data(CFDataCreate(NULL, reinterpret_cast<const UInt8*>("data"), 4));
    EXPECT_NO_THROW(file.WriteDataSafely(data.Get()));
    qvcarbon::SetExchangeFallbackForTesting(false);
    EXPECT_EQ(ReadTextFile(mPath), "data");
    EXPECT_TRUE(Temporaries().empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mRoot + "/run/quorvane"), {}), 0);
  }
}

// Safe saves that ended with their writer: a writer is its pid and start time.
class XSafeSaveSweepTest : public XSafeSaveTest {
 protected:
  static std::string TemporaryName(const std::string& inBase, qvdesktop::ProcessIdentity inWriter,
                                   const std::string& inExtension) {
    return inBase + "-" + std::to_string(inWriter.pid) + "-" + std::to_string(inWriter.startTime) +
           "-0B5E7C1A-2D3F-4A5B-8C9D-0E1F2A3B4C5D" + inExtension;
  }
  // A pid no process has now: a child that has been reaped.
  static int EndedPid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
  }
};

TEST_F(XSafeSaveSweepTest, StartingASaveRemovesOnlyWhatEndedWritersLeft) {
  const std::string folder = mRoot + "/run/quorvane";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const auto self = qvdesktop::ReadProcessIdentity(getpid());
  const auto parent = qvdesktop::ReadProcessIdentity(getppid());
  ASSERT_TRUE(self && parent);
  const qvdesktop::ProcessIdentity ended{EndedPid(), 12345};
  const qvdesktop::ProcessIdentity reusedPid{self->pid, self->startTime + 1};

  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {TemporaryName("Macros", ended, ".plist"), true},
      {TemporaryName("Notes-2024-01", ended, ""), true},
      {TemporaryName("Other", reusedPid, ".txt"), true},  // the pid belongs to another process now
      {TemporaryName(".qv-exchange", ended, ""), true},   // the exchange's link aside
      {TemporaryName("Macros", *self, ".plist"), false},
      {TemporaryName("Macros", *parent, ".plist"), false},
      {"Macros-draft.plist", false},
      {"Macros-12-34.plist", false},
      {"Macros-" + std::to_string(ended.pid) + "-1-0b5e7c1a-2d3f-4a5b-8c9d-0e1f2a3b4c5d.plist", false},
  };
  for (const auto& c : cases) WriteTextFile(folder + "/" + c.name, "left");
  // Only plain files can be ours: never a folder, nor a link (nor what it leads to).
  const std::string ownFolder = TemporaryName("Folder", ended, ""), link = TemporaryName("Link", ended, "");
  std::filesystem::create_directory(folder + "/" + ownFolder);
  std::filesystem::create_symlink(mPath, folder + "/" + link);

  XFile file(RefOf(mPath));
  file.OpenSafeSave(fsRdWrPerm);
  for (const auto& c : cases) EXPECT_EQ(std::filesystem::exists(folder + "/" + c.name), !c.removed) << c.name;
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/" + ownFolder));
  EXPECT_TRUE(std::filesystem::is_symlink(folder + "/" + link));
  EXPECT_EQ(ReadTextFile(mPath), "old contents");
  file.CommitSafeSave();
}

}  // namespace
