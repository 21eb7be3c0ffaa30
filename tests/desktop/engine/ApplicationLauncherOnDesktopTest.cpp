// The application launcher of the engine program on the test desktop, over a private set of
// desktop entries (two of them running, one hidden, one whose TryExec is missing), driven with
// XTest: Control+Super+Tab shows the visible entries, typing selects by name, Return launches
// the selection or brings it forward, Escape changes nothing; afterwards the keyboard is free.
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/DesktopTestSupport.h"
#include "support/EngineOnDesktopTestSupport.h"

namespace {

using qvdesktop::test::ActivateAndWait;
using qvdesktop::test::ActiveWindow;
using qvdesktop::test::CanGrabKeyboard;
using qvdesktop::test::EngineHUDOnDesktop;
using qvdesktop::test::EngineOnDesktop;
using qvdesktop::test::RunFor;
using qvdesktop::test::Shoot;
using qvdesktop::test::WaitUntil;

// Evdev codes of the keys used.
constexpr uint16_t kControl = 29, kSuper = 125, kTab = 15, kEscape = 1, kReturn = 28, kG = 34, kQ = 16, kV = 47, kB = 48;
const char* const kShowsPrefix = "Application launcher shows ";

class ApplicationLauncherOnDesktop : public EngineHUDOnDesktop {
 protected:
  void SetUp() override {
    EngineOnDesktop::SetUp();
    // Only the test's entries: the system's directories stand empty.
    mSystemData = mHome.path().toStdString() + "/system-data";
    std::filesystem::create_directories(mSystemData + "/applications");
    mSavedDataDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(mSystemData));
    InstallClientEntry("QvAlpha");
    InstallClientEntry("QvBeta");
    mGammaLog = mHome.path().toStdString() + "/gamma.log";
    WriteEntry("org.example.QvGamma.desktop", "Name=QvGamma\nExec=" + std::string(QV_TEST_CLIENT) +
                                                  " --window Gamma --class qvgamma,QvGamma --log " + mGammaLog +
                                                  "\nStartupWMClass=QvGamma\n");
    WriteEntry("org.example.QvHidden.desktop", "Name=QvHidden\nExec=" + std::string(QV_TEST_CLIENT) + "\nNoDisplay=true\n");
    WriteEntry("org.example.QvMissing.desktop",
               "Name=QvMissing\nExec=qv-missing-program\nTryExec=/nonexistent/qv-missing-program\n");
    mEngine = Start();
    ASSERT_TRUE(WaitForLogLine("Engine Started"));
    for (const char* name : {"Alpha", "Beta"}) ASSERT_NO_FATAL_FAILURE(StartClient(name));
    ASSERT_TRUE(WaitForLaunches(2));
    ASSERT_NO_FATAL_FAILURE(ActivateInTurn({"Alpha", "Beta"}, 300));
  }
  void TearDown() override {
    StopEngine({kSuper, kControl});
    // The launched Gamma is no child of ours: its connection is closed, which ends it.
    QFile log(QString::fromStdString(mGammaLog));
    if (log.open(QIODevice::ReadOnly)) {
      for (const QString& line : QString::fromUtf8(log.readAll()).split('\n'))
        if (line.startsWith("ready Gamma 0x")) xcb_kill_client(mOther.Raw(), line.mid(14).toUInt(nullptr, 16));
      mOther.Sync();
    }
    qputenv("XDG_DATA_DIRS", mSavedDataDirs);
    EngineOnDesktop::TearDown();
  }

  void WriteEntry(const std::string& inFile, const std::string& inKeys) {
    std::ofstream(mHome.path().toStdString() + "/data/applications/" + inFile)
        << "[Desktop Entry]\nType=Application\n" << inKeys;
  }
  // Control+Super+Tab, then both let go; waits until the launcher has shown its list.
  std::string Open() {
    return TypeAndWaitForShown([&] {
      mOther.PostEvdevKey(kControl, true);
      mOther.PostEvdevKey(kSuper, true);
      Tap(kTab);
      mOther.PostEvdevKey(kSuper, false);
      mOther.PostEvdevKey(kControl, false);
    }, kShowsPrefix, "the launcher never opened");
  }
  bool Chose(const std::string& inName) {
    return WaitUntil([&] {
      const auto chosen = Lines("Application launcher switches to ");
      return !chosen.empty() && chosen.back() == inName;
    });
  }

  std::string mSystemData, mGammaLog;
  QByteArray mSavedDataDirs;
};

TEST_F(ApplicationLauncherOnDesktop, ShowsTheVisibleEntriesTypesAheadLaunchesSwitchesAndEscapes) {
  {
    SCOPED_TRACE("Escape");
    // Sorted by name; nothing has quit yet, so the application before the front one is selected.
    EXPECT_EQ(Open(), "QvAlpha, QvBeta, QvGamma; selected QvAlpha");
    EXPECT_FALSE(CanGrabKeyboard(mOther)) << "the launcher holds the keyboard while it shows";
    Shoot(mOther, "application-launcher-open");
    Tap(kEscape);
    RunFor(500);
    EXPECT_EQ(ActiveWindow(mOther), mWindows["Beta"]);
    EXPECT_TRUE(Lines("Application launcher switches to ").empty());
    ExpectKeyboardFree();
  }
  {
    SCOPED_TRACE("typing q v b, then Return, brings the running Beta forward");
    ASSERT_TRUE(ActivateAndWait(mOther, mWindows["Alpha"]));
    RunFor(300);
    EXPECT_EQ(Open(), "QvAlpha, QvBeta, QvGamma; selected QvBeta");
    Tap(kQ);
    Tap(kV);
    Tap(kB);
    Tap(kReturn);
    EXPECT_TRUE(Chose("QvBeta"));
    EXPECT_TRUE(WaitUntil([&] { return ActiveWindow(mOther) == mWindows["Beta"]; }, 5000));
    ExpectKeyboardFree();
  }
  {
    SCOPED_TRACE("typing q v g, then Return, launches Gamma");
    EXPECT_EQ(Open(), "QvAlpha, QvBeta, QvGamma; selected QvAlpha");
    Tap(kQ);
    Tap(kV);
    Tap(kG);
    Tap(kReturn);
    EXPECT_TRUE(Chose("QvGamma"));
    QFile log(QString::fromStdString(mGammaLog));
    EXPECT_TRUE(WaitUntil([&] { return log.exists() && log.size() > 0; }, 10000)) << "Gamma's process never started";
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readLine()).startsWith("startup-id quorvane-"));
    ExpectKeyboardFree();
  }
}

}  // namespace
