// What the desktop tests of applications share: a private home with its own applications
// folder, the X11 backend as the process's desktop, test clients started from .desktop
// entries, and waiting while the event loop runs.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "Desktop.h"
#include "Files.h"
#include "X11Desktop.h"
#include "XCAF/XRunningApplicationsList.h"

namespace appstest {

inline bool WaitUntil(const std::function<bool()>& inCondition, int inTimeoutMs = 8000) {
  QElapsedTimer timer;
  timer.start();
  while (!inCondition()) {
    if (timer.elapsed() > inTimeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

inline void RunFor(int inMilliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < inMilliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

inline FSRef RefOf(const std::string& inPath) {
  FSRef ref{};
  EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(inPath.c_str()), &ref, nullptr), noErr) << inPath;
  return ref;
}

inline std::string PathOf(const FSRef& inRef) {
  UInt8 path[4096] = "";
  if (FSRefMakePath(&inRef, path, sizeof path) != noErr) return {};
  return reinterpret_cast<const char*>(path);
}

class ApplicationsDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mHome.isValid());
    mRoot = mHome.path().toStdString();
    for (const auto& [name, folder] : {std::pair{"HOME", ""}, {"XDG_CONFIG_HOME", "/config"}, {"XDG_DATA_HOME", "/data"},
                                       {"XDG_STATE_HOME", "/state"}, {"XDG_CACHE_HOME", "/cache"}}) {
      const char* old = getenv(name);
      mSaved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      setenv(name, (mRoot + folder).c_str(), 1);
    }
    std::filesystem::create_directories(ApplicationsFolder());
    XRunningApplicationsList::ResetForTesting();
  }
  void TearDown() override {
    XRunningApplicationsList::ResetForTesting();
    // The clients were started detached, from their entries: they go with the test.
    if (qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop()) {
      qvdesktop::ProcessControl& processes = desktop->GetProcessControl();
      for (const qvdesktop::RunningApplication& app : desktop->GetApplicationList().Applications())
        if (app.process != processes.Self()) processes.Kill(app.process);
    }
    qvdesktop::SetCurrentDesktop(nullptr);
    for (const auto& [name, value] : mSaved) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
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
  std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

}  // namespace appstest
