// Application tests on the simulated desktop, under virtual run-loop time, in a private home:
// applications are real .desktop files in the home's applications folder, also installed in
// the simulated index, and the running-applications module starts from nothing in each test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Carbon/Processes.h"
#include "CoreFoundation/RunLoop.h"
#include "desktop/sim/SimDesktop.h"
#include "XCAF/XRunningApplicationsList.h"
#include "support/XFileTestSupport.h"

class SimApplicationsTest : public XFileTest {
 protected:
  void SetUp() override {
    XFileTest::SetUp();
    mClock = std::make_unique<qvcf::ManualRunLoopClock>();
    auto sim = std::make_unique<qvdesktop::sim::SimDesktop>();
    mSim = sim.get();
    mPreviousDesktop = qvdesktop::SetCurrentDesktop(std::move(sim));
    XRunningApplicationsList::ResetForTesting();
  }
  void TearDown() override {
    XRunningApplicationsList::ResetForTesting();
    qvdesktop::SetCurrentDesktop(std::move(mPreviousDesktop));
    mSim = nullptr;
    mClock.reset();
    XFileTest::TearDown();
  }

  // Long enough for every reaction of the simulated desktop, short of any time-out.
  void Settle(double inSeconds = 0.05) { mClock->Advance(inSeconds); }

  std::string ApplicationsFolder() const { return mRoot + "/data/applications"; }

  // An application whose windows have the class inClass, as a .desktop file and in the index.
  qvdesktop::DesktopEntry InstallApplication(const std::string& inClass) {
    qvdesktop::DesktopEntry entry;
    entry.id = "org.example." + inClass + ".desktop";
    entry.path = ApplicationsFolder() + "/" + entry.id;
    entry.type = "Application";
    entry.name = inClass + " App";
    entry.exec = "/usr/bin/" + inClass;
    entry.startupWMClass = inClass;
    WriteTextFile(entry.path, "[Desktop Entry]\nType=Application\nName=" + entry.name + "\nExec=" + entry.exec +
                                  "\nStartupWMClass=" + inClass + "\n");
    mSim->Index().Install(entry);
    Settle();
    return entry;
  }

  // A running program of that class with one window per title.
  ProcessSerialNumber StartApplication(const std::string& inClass, std::vector<std::string> inTitles = {"main"},
                                       qvdesktop::sim::SimProcessOptions inOptions = {}) {
    inOptions.executable = "/usr/bin/" + inClass;
    const qvdesktop::ProcessIdentity process = mSim->StartProgram(inClass, inTitles, inOptions);
    Settle();
    return PSNOf(process);
  }
  // A program that only has a panel (a dock window): background-only.
  ProcessSerialNumber StartPanel(const std::string& inClass) {
    const qvdesktop::ProcessIdentity process = mSim->Processes().Start({.executable = "/usr/bin/" + inClass});
    mSim->Windows().OpenWindow(process, {.title = inClass, .instanceName = inClass, .className = inClass,
                                         .type = qvdesktop::WindowType::Dock});
    Settle();
    return PSNOf(process);
  }

  ProcessSerialNumber PSNOf(qvdesktop::ProcessIdentity inProcess) {
    ProcessSerialNumber psn = {0, kNoProcess};
    EXPECT_EQ(GetProcessForPID(inProcess.pid, &psn), noErr);
    return psn;
  }
  qvdesktop::ProcessIdentity IdentityOf(const ProcessSerialNumber& inPSN) {
    pid_t pid = 0;
    GetProcessPID(&inPSN, &pid);
    return mSim->GetProcessControl().Identify(pid).value_or(qvdesktop::ProcessIdentity{});
  }
  qvdesktop::WindowId FirstWindowOf(const ProcessSerialNumber& inPSN) {
    const qvdesktop::ProcessIdentity process = IdentityOf(inPSN);
    for (const qvdesktop::WindowInfo& window : mSim->GetWindowList().Windows())
      if (window.process == process) return window.id;
    return qvdesktop::kNoWindow;
  }
  // The user clicks the program's first window.
  void UserActivates(const ProcessSerialNumber& inPSN) {
    mSim->Windows().UserActivates(FirstWindowOf(inPSN));
    Settle();
  }
  void Exit(const ProcessSerialNumber& inPSN) {
    mSim->Processes().Exit(IdentityOf(inPSN));
    Settle();
  }

  std::unique_ptr<qvcf::ManualRunLoopClock> mClock;
  qvdesktop::sim::SimDesktop* mSim = nullptr;
  std::unique_ptr<qvdesktop::Desktop> mPreviousDesktop;
};

inline bool SamePSN(const ProcessSerialNumber& inA, const ProcessSerialNumber& inB) {
  return inA.highLongOfPSN == inB.highLongOfPSN && inA.lowLongOfPSN == inB.lowLongOfPSN;
}
