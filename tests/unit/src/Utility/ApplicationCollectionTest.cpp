// Collecting applications on the simulated desktop, whose index holds the .desktop files of the
// test's private XDG data folder: sources, uniqueness, exclusions, the cache of the installed
// applications, display names and the icon cache.
#include <gmock/gmock.h>

#include <filesystem>

#include <QImage>

#include "CFMethods/CFContainer.h"
#include "Utility/ApplicationCollection.h"
#include "Utility/ApplicationIconCache.h"
#include "support/SimApplicationsTestSupport.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ApplicationCollectionTest : public SimApplicationsTest {
 protected:
  void SetUp() override {
    SimApplicationsTest::SetUp();
    ResetApplicationFoldersForTesting();
    ResetApplicationIconCacheForTesting();
  }
  void TearDown() override {
    ResetApplicationFoldersForTesting();
    ResetApplicationIconCacheForTesting();
    SimApplicationsTest::TearDown();
  }
  XApplicationIdentifier App(const qvdesktop::DesktopEntry& inEntry) {
    CFCS path(CFStringCreateWithCString(nullptr, inEntry.path.c_str(), kCFStringEncodingUTF8));
    return XApplicationIdentifier(path.Get());
  }
  std::vector<std::string> Collect(UInt32 inFlags, const XApplicationList& inIncluded = XApplicationList(),
                                   const XApplicationList& inExcluded = XApplicationList()) {
    XApplicationList list;
    CopyAllApplications(inFlags, list, inIncluded, inExcluded);
    std::vector<std::string> names;
    for (CFIndex i = 0; i < list.GetCount(); ++i) names.push_back(ApplicationDisplayName(list[i]).toStdString());
    return names;
  }
};

TEST_F(ApplicationCollectionTest, SourcesInOrderEachFileOnceAndTheFirstCopyOfAnExcludedOneRemoved) {
  const auto alpha = InstallApplication("Alpha");
  const auto beta = InstallApplication("Beta");
  const auto gamma = InstallApplication("Gamma");
  XRunningApplicationsList::Start();
  StartApplication("Beta");
  const ProcessSerialNumber g = StartApplication("Gamma");
  Exit(g);  // recent, no longer running
  XApplicationList included;
  included.Append(App(gamma));
  included.Append(App(alpha));

  EXPECT_THAT(Collect(kCollectApplicationsFolders), ElementsAre("Alpha App", "Beta App", "Gamma App"));
  EXPECT_THAT(Collect(kCollectUtilitiesFolders), IsEmpty());
  EXPECT_THAT(Collect(kCollectRunningApplications | kCollectRecentApplications, included),
              ElementsAre("Beta App", "Gamma App", "Alpha App"));
  EXPECT_THAT(Collect(kCollectRecentApplications, included), ElementsAre("Gamma App", "Alpha App"));
  XApplicationList excluded;
  excluded.Append(App(beta));
  excluded.Append(App(beta));
  EXPECT_THAT(Collect(kCollectAllApplications, XApplicationList(), excluded), ElementsAre("Alpha App", "Gamma App"));
}

TEST_F(ApplicationCollectionTest, InstalledApplicationsAreKeptUntilTheFoldersChangeOrLongUnused) {
  InstallApplication("Alpha");
  EXPECT_THAT(Collect(kCollectApplicationsFolders), ElementsAre("Alpha App"));
  // A new entry in the data folder: the index tells, and the next use sees it.
  InstallApplication("Beta");
  EXPECT_THAT(Collect(kCollectApplicationsFolders), ElementsAre("Alpha App", "Beta App"));

  // Long unused, the cache is read again and still gives what is installed.
  mClock->Advance(kApplicationFoldersKeepSeconds + 1);
  EXPECT_THAT(Collect(kCollectApplicationsFolders), ElementsAre("Alpha App", "Beta App"));
}

TEST_F(ApplicationCollectionTest, DisplayNamesDropOnlyAnApplicationSuffix) {
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {
      {"Python 3.11", "Python 3.11"}, {"Editor.app", "Editor"}, {"Tool.APP", "Tool"},
      {"viewer.desktop", "viewer"},   {".app", ".app"},         {"Archive.tar.gz", "Archive.tar.gz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qvdesktop::DesktopEntry entry;
    entry.id = "org.example.Named.desktop";
    entry.path = ApplicationsFolder() + "/" + entry.id;
    entry.type = "Application";
    entry.name = c.name;
    WriteTextFile(entry.path, std::string("[Desktop Entry]\nType=Application\nName=") + c.name + "\nExec=/usr/bin/x\n");
    mSim->Index().Install(entry);
    Settle();
    EXPECT_EQ(ApplicationDisplayName(App(entry)).toStdString(), c.shown);
  }
}

TEST_F(ApplicationCollectionTest, PrimedIconsAreServedWithoutReadingTheirFilesAgain) {
  const std::string icon = mRoot + "/data/red.png";
  std::filesystem::create_directories(mRoot + "/data");
  QImage red(64, 64, QImage::Format_ARGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(icon)));
  qvdesktop::DesktopEntry entry;
  entry.id = "org.example.Red.desktop";
  entry.path = ApplicationsFolder() + "/" + entry.id;
  entry.type = "Application";
  entry.name = "Red";
  entry.icon = icon;
  WriteTextFile(entry.path, "[Desktop Entry]\nType=Application\nName=Red\nIcon=" + icon + "\nExec=/usr/bin/red\n");
  mSim->Index().Install(entry);
  Settle();

  PrimeApplicationIconCache({32, 300});
  std::filesystem::remove(icon);
  const QPixmap small = ApplicationIconPixmap(App(entry), 32);
  const QPixmap large = ApplicationIconPixmap(App(entry), 128);  // 300 was brought to the largest size
  ASSERT_FALSE(small.isNull());
  EXPECT_EQ(small.size(), QSize(32, 32));
  EXPECT_EQ(large.size(), QSize(128, 128));
  EXPECT_EQ(small.toImage().pixelColor(16, 16), QColor(Qt::red));
  EXPECT_EQ(large.toImage().pixelColor(64, 64), QColor(Qt::red));
  EXPECT_EQ(ApplicationIconPixmap(App(entry), 32).cacheKey(), small.cacheKey());
}

}  // namespace
