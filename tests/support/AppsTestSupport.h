// What the desktop tests of applications share: a private home with its own applications
// folder, the X11 backend as the process's desktop, and test clients started from .desktop
// entries.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/TemporaryHome.h"
#include "support/NotificationTestSupport.h"
#include "desktop/Desktop.h"
#include "Carbon/Files.h"
#include "desktop/x11/X11Desktop.h"
#include "XCAF/XRunningApplicationsList.h"

namespace appstest {

class ApplicationsDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mHome.isValid());
    mRoot = mHome.path().toStdString();
    mEnvironment.Set("HOME", mRoot);
    PointXDGFoldersInto(mEnvironment, mRoot);
    std::filesystem::create_directories(ApplicationsFolder());
    XRunningApplicationsList::ResetForTesting();
  }
  void TearDown() override {
    XRunningApplicationsList::ResetForTesting();
    // The clients were started detached, from their entries: they go with the test.
    // The next test starts the same entries again, and must not find these still listed.
    if (qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop()) {
      qvdesktop::ProcessControl& processes = desktop->GetProcessControl();
      const auto others = [&] {
        std::vector<qvdesktop::ProcessIdentity> list;
        for (const qvdesktop::RunningApplication& app : desktop->GetApplicationList().Applications())
          if (app.process != processes.Self()) list.push_back(app.process);
        return list;
      };
      for (const qvdesktop::ProcessIdentity& process : others()) processes.Kill(process);
      EXPECT_TRUE(PumpUntil([&] { return others().empty(); })) << "test clients outlived their test";
    }
    qvdesktop::SetCurrentDesktop(nullptr);
  }

  // The backend comes after the entries, so that its index finds them at once.
  void ConnectDesktop() {
    std::string error;
    auto desktop = qvdesktop::x11::X11Desktop::Connect("", error);
    ASSERT_TRUE(desktop) << error;
    qvdesktop::SetCurrentDesktop(std::move(desktop));
  }
  qvdesktop::Desktop& D() { return *qvdesktop::CurrentDesktop(); }

  std::string ApplicationsFolder() const { return mRoot + "/data/applications"; }

  // An entry that runs the test client with one window of that title and class.
  std::string InstallClientEntry(const std::string& inClass, const std::string& inTitle) {
    const std::string id = "org.example." + inClass + ".desktop";
    const std::string path = ApplicationsFolder() + "/" + id;
    std::ofstream(path) << "[Desktop Entry]\nType=Application\nName=" << inClass << " App\nExec=" << QV_TEST_CLIENT
                        << " --log " << mRoot << "/" << inClass << ".log --class " << inClass << "," << inClass
                        << " --window " << inTitle << "\nStartupWMClass=" << inClass << "\n";
    return path;
  }

  // A helper program run to its end; its standard output.
  std::string RunHelper(const QStringList& inArguments, int* outStatus = nullptr,
                        const QString& inProgram = QStringLiteral(QV_APPLICATIONS_HELPER)) {
    QProcess helper;
    helper.start(inProgram, inArguments);
    EXPECT_TRUE(helper.waitForFinished(20000)) << inArguments.join(' ').toStdString();
    if (outStatus) *outStatus = helper.exitCode();
    return helper.readAllStandardOutput().toStdString();
  }

  QTemporaryDir mHome;
  std::string mRoot;
  ScopedEnvironment mEnvironment;
};

}  // namespace appstest
