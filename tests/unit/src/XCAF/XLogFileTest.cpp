#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "XCAF/XErrorHandler.h"
#include "support/XLogTestSupport.h"

using Messages = std::vector<std::string>;

namespace {

mode_t Mode(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

}  // namespace

TEST_F(XLogTest, LineCarriesTheLocalTimeAndOnlyAlwaysGoesToTheConsole) {
  const time_t before = time(nullptr);
  ::testing::internal::CaptureStderr();
  XLog("always", CFSTR("started %d of %@"), 1, CFSTR("two"));
  XLog("display", CFSTR("shown"));
  XLogLineFormat(true, CFSTR("console %s"), "too");
  XLogLineFormat(false, CFSTR("file only"));
  const std::string console = ::testing::internal::GetCapturedStderr();
  const time_t after = time(nullptr);

  EXPECT_EQ(LogMessages(), (Messages{"started 1 of two", "shown", "console too", "file only"}));
  EXPECT_EQ(console, "Quorvane Tests: started 1 of two\nQuorvane Tests: console too\n");

  std::ifstream file(LogPath());
  std::string line;
  std::getline(file, line);
  struct tm stamp {};
  ASSERT_NE(strptime(line.c_str(), "%F %T", &stamp), nullptr) << line;
  stamp.tm_isdst = -1;
  const time_t written = mktime(&stamp);  // read back as local time
  EXPECT_GE(written, before - 1);
  EXPECT_LE(written, after + 1);
}

TEST_F(XLogTest, FoldersAndFileAreCreatedPrivateAndRecreatedWhenRemoved) {
  XLog("always", CFSTR("first"));
  EXPECT_EQ(Mode(mRoot + "/state"), 0700u);
  EXPECT_EQ(Mode(LogFolder()), 0700u);
  EXPECT_EQ(Mode(LogPath()), 0600u);

  std::filesystem::remove_all(LogFolder());
  XLog("always", CFSTR("second"));
  EXPECT_EQ(LogMessages(), Messages{"second"});
}

TEST_F(XLogTest, DefaultStateFolderIsUnderHome) {
  unsetenv("XDG_STATE_HOME");
  XLog("always", CFSTR("at home"));
  std::ifstream file(mRoot + "/.local/state/Quorvane/Engine.log");
  std::string line;
  ASSERT_TRUE(std::getline(file, line));
  EXPECT_TRUE(line.ends_with(" at home")) << line;
}

TEST_F(XLogTest, EditorWritesItsOwnFile) {
  XSetLogFileName(CFSTR("Editor.log"));
  XLog("always", CFSTR("from the editor"));
  XSetLogFileName(CFSTR("Engine.log"));
  XLog("always", CFSTR("from the engine"));
  EXPECT_EQ(LogMessages("Editor.log"), Messages{"from the editor"});
  EXPECT_EQ(LogMessages("Engine.log"), Messages{"from the engine"});
}

TEST_F(XLogTest, UnwritableLogSendsTheLineToStandardErrorAndFollowsNoLink) {
  std::filesystem::create_directories(LogFolder());
  const std::string elsewhere = mRoot + "/elsewhere";
  std::ofstream(elsewhere) << "";
  std::filesystem::create_symlink(elsewhere, LogPath());

  ::testing::internal::CaptureStderr();
  XLog("display", CFSTR("nowhere to go"));
  const std::string console = ::testing::internal::GetCapturedStderr();

  EXPECT_TRUE(console.ends_with(" nowhere to go\n")) << console;
  EXPECT_EQ(std::filesystem::file_size(elsewhere), 0u);
}

TEST_F(XLogTest, LineIsWrittenAsUTF8) {
  const XTestString text("caf\xC3\xA9 \xE2\x8C\x98");
  XLog("always", CFSTR("%@"), static_cast<CFStringRef>(text));
  EXPECT_EQ(LogMessages(), Messages{"caf\xC3\xA9 \xE2\x8C\x98"});
}

TEST_F(XLogTest, LogFolderOpenToOthersIsMadePrivate) {
  std::filesystem::create_directories(LogFolder());
  ASSERT_EQ(chmod(LogFolder().c_str(), 0777), 0);
  XLog("always", CFSTR("kept private"));
  EXPECT_EQ(Mode(LogFolder()), 0700u);
  EXPECT_EQ(LogMessages(), Messages{"kept private"});
}

TEST_F(XLogTest, AnotherUsersLogFolderIsRefusedAndSaidOnceOnTheConsole) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
  std::filesystem::create_directories(LogFolder());
  ASSERT_EQ(chown(LogFolder().c_str(), 65534, 65534), 0);

  ::testing::internal::CaptureStderr();
  XLog("display", CFSTR("first line"));
  XLog("display", CFSTR("second line"));
  const std::string console = ::testing::internal::GetCapturedStderr();

  EXPECT_FALSE(std::filesystem::exists(LogPath()));
  EXPECT_NE(console.find(" first line\n"), std::string::npos) << console;
  EXPECT_NE(console.find(" second line\n"), std::string::npos) << console;
  const std::string warning = "WARNING: the folder " + LogFolder() + " belongs to another user";
  const size_t found = console.find(warning);
  EXPECT_NE(found, std::string::npos) << console;
  EXPECT_EQ(console.find(warning, found + 1), std::string::npos) << "said once: " << console;
}
