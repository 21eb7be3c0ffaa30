#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Carbon/OSTypes.h"
#include "Utility/NSStringFinderCodes.h"
#include "CoreFoundation/internal/CFStringInternal.h"

namespace {

using namespace NSStringZXExtension;

class FinderCodes : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qv-findercodes-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    mRoot = pattern;
    std::ofstream(mRoot + "/note.txt") << "x";
    mPath = qvcf::CreateStringFromUTF8(mRoot + "/note.txt");
  }
  void TearDown() override {
    CFRelease(mPath);
    std::filesystem::remove_all(mRoot);
  }
  std::string mRoot;
  CFStringRef mPath = nullptr;
};

TEST_F(FinderCodes, SetCodesReadBackAndChangeOnlyWhatTheyName) {
  const OSStatus set = setFileType(mPath, MakeOSType("TEXT"), MakeOSType("zQVE"));
  if (set == errFSOperationNotSupported) GTEST_SKIP() << "no extended attributes on this file system";
  ASSERT_EQ(set, noErr);
  EXPECT_EQ(fileTypeCode(mPath), MakeOSType("TEXT"));
  EXPECT_EQ(fileCreatorCode(mPath), MakeOSType("zQVE"));
  ASSERT_EQ(setFileCreatorCode(mPath, MakeOSType("ttxt")), noErr);
  OSType type = 0, creator = 0;
  ASSERT_EQ(fileTypeCode(mPath, &type, NULL), noErr);
  ASSERT_EQ(fileTypeCode(mPath, NULL, &creator), noErr);
  EXPECT_EQ(type, MakeOSType("TEXT"));
  EXPECT_EQ(creator, MakeOSType("ttxt"));
  FileInfo info;
  ASSERT_EQ(fileFileInfo(mPath, &info), noErr);
  EXPECT_EQ(info.fileType, MakeOSType("TEXT"));
}

TEST_F(FinderCodes, AMissingFileGivesItsStatusAndZeroCodes) {
  CFStringRef missing = qvcf::CreateStringFromUTF8(mRoot + "/gone.txt");
  EXPECT_EQ(fileTypeCode(missing), 0u);
  EXPECT_EQ(fileCreatorCode(missing), 0u);
  EXPECT_EQ(setFileTypeCode(missing, MakeOSType("TEXT")), fnfErr);
  FileInfo info;
  EXPECT_EQ(fileFileInfo(missing, &info), fnfErr);
  CFRelease(missing);
}

}  // namespace
