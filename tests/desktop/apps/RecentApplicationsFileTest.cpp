// The recent-applications file between runs: what one run saves the next one reads, and a
// writer killed while saving never leaves a torn file.
#include <gmock/gmock.h>

#include <signal.h>

#include <QRandomGenerator>
#include <sstream>

#include "support/AppsTestSupport.h"
#include "CoreFoundation/CFData.h"
#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFPropertyList.h"
#include "XCAF/XApplicationIdentifier.h"
#include "XCAF/XApplicationList.h"

namespace appstest {
namespace {

using ::testing::ElementsAre;

class RecentApplicationsFileTest : public ApplicationsDesktopTest {
 protected:
  std::string RecentFile() const { return mRoot + "/config/Quorvane/Quorvane Recent Applications.plist"; }

  // The number of applications the file holds, -1 when it is no array of applications.
  long EntriesInFile() {
    std::ifstream file(RecentFile(), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const std::string text = bytes.str();
    CFContainer<CFDataRef> data(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), text.size()));
    CFContainer<CFPropertyListRef> list(
        CFPropertyListCreateFromXMLData(nullptr, data.Get(), kCFPropertyListImmutable, nullptr));
    if (list.IsNull() || CFGetTypeID(list.Get()) != CFArrayGetTypeID()) return -1;
    XApplicationList applications;
    applications.SetFromCFArray(static_cast<CFArrayRef>(list.Get()));
    return applications.GetCount();
  }
};

TEST_F(RecentApplicationsFileTest, WhatOneRunSavesTheNextRunReads) {
  const std::vector<std::string> entries = {InstallClientEntry("QvAppOne", "One"), InstallClientEntry("QvAppTwo", "Two")};
  ConnectDesktop();
  for (const std::string& entry : entries) XApplicationIdentifier(RefOf(entry)).Switch();  // opens each
  const auto clients = [&] {
    std::vector<qvdesktop::ProcessIdentity> found;
    for (const qvdesktop::RunningApplication& app : D().GetApplicationList().Applications())
      if (app.desktopEntryId.rfind("org.example.QvApp", 0) == 0) found.push_back(app.process);
    return found;
  };
  ASSERT_TRUE(PumpUntil([&] { return clients().size() == 2; }));
  int status = -1;
  RunHelper({"record"}, &status);
  ASSERT_EQ(status, 0);

  // The programs end; the next run still knows them, from the file.
  for (const qvdesktop::ProcessIdentity& client : clients()) D().GetApplicationList().Quit(client);
  ASSERT_TRUE(PumpUntil([&] { return clients().empty(); }));
  std::stringstream printed(RunHelper({"print"}, &status));
  ASSERT_EQ(status, 0);
  std::vector<std::string> names;
  for (std::string line; std::getline(printed, line);) names.push_back(line);
  EXPECT_THAT(names, ::testing::UnorderedElementsAre("QvAppOne App", "QvAppTwo App"));
}

TEST_F(RecentApplicationsFileTest, AWriterKilledWhileSavingNeverLeavesATornFile) {
  // A long list: every application is known by its identifier only.
  std::filesystem::create_directories(mRoot + "/config/Quorvane");
  {
    std::ofstream file(RecentFile());
    file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n";
    for (int i = 0; i < 100; ++i)
      file << "<dict><key>BundleIdentifier</key><string>org.example.Recent" << i
           << ".desktop</string><key>Name</key><string>Recent application number " << i << "</string></dict>\n";
    file << "</array>\n</plist>\n";
  }
  ASSERT_EQ(EntriesInFile(), 100);
  for (int round = 0; round < 25; ++round) {
    QProcess writer;
    writer.start(QStringLiteral(QV_APPLICATIONS_HELPER), {QStringLiteral("save-loop")});
    ASSERT_TRUE(writer.waitForReadyRead(10000));
    // Somewhere in the middle of one of its saves.
    PumpFor(static_cast<int>(QRandomGenerator::global()->bounded(1, 40)));
    ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
    ASSERT_TRUE(writer.waitForFinished(5000));
    ASSERT_EQ(EntriesInFile(), 100) << "round " << round;
  }
}

}  // namespace
}  // namespace appstest
