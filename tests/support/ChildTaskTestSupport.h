// Tests of child processes: real programs on the real event loop, in a private log home.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <QCoreApplication>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/NotificationTestSupport.h"

// Running or stopped; a zombie waiting for whoever adopted it has ended.
inline bool IsAlive(pid_t inPid) {
  std::ifstream stat("/proc/" + std::to_string(inPid) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// The numbers in a text, such as the pids a script printed.
inline std::vector<pid_t> Pids(const std::string& inText) {
  std::vector<pid_t> pids;
  std::istringstream in(inText);
  for (pid_t pid; in >> pid;) pids.push_back(pid);
  return pids;
}

class ChildTaskTest : public XLogTest {
 protected:
  void SetUp() override {
    XLogTest::SetUp();
  }
  void TearDown() override {
    for (pid_t pid : mLeftRunning)
      if (IsAlive(pid)) kill(pid, SIGKILL);
    // Children handed to the reaper end on this loop; notifiers retired with deleteLater go too.
    PumpFor(50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    XLogTest::TearDown();
  }

  // Processes a test started that may still run at its end, whatever it asserted.
  std::vector<pid_t> mLeftRunning;
};
