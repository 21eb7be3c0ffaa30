#include <filesystem>
#include <memory>
#include <string>

#include "XCAF/XException.h"
#include "XCAF/XFile.h"
#include "XFileTestSupport.h"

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

TEST_F(XSafeSaveTest, AbandonedSavesLeaveTheTemporaryFile) {
  {
    XFile file(RefOf(mPath));
    file.OpenSafeSave(fsRdWrPerm);
    file.Write("draft", 5, 0, fsFromStart);
    file.Close();
    EXPECT_EQ(Assertions("mpSafeSaveFile == __null").size(), 1u);
    EXPECT_EQ(Temporaries().size(), 1u);
  }
  {
    XFile file(RefOf(mPath));
    file.OpenSafeSave(fsRdWrPerm);
  }  // destroyed while saving
  EXPECT_EQ(Temporaries().size(), 2u);
  EXPECT_EQ(ReadTextFile(mPath), "old contents");

  XFile file(RefOf(mPath));
  file.DeleteSafeSaveFile();
  EXPECT_EQ(Assertions("mpSafeSaveFile != __null").size(), 1u);
  file.OpenSafeSave(fsRdWrPerm);
  EXPECT_TRUE(file.Delete()) << "deletes the temporary file, then the real one";
  EXPECT_EQ(Temporaries().size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(mPath));
}

}  // namespace
