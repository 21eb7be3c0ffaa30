// Tests of child processes: real programs on the real event loop, in a private log home.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <memory>

#include "../XCAF/XLogTestSupport.h"

class ChildTaskTest : public XLogTest {
 protected:
  void SetUp() override {
    XLogTest::SetUp();
    // One for the whole program: the run loop's timer source belongs to the first one made.
    static int argc = 1;
    static char name[] = "framework_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }
  void TearDown() override {
    // Children handed to the reaper end on this loop.
    RunFor(50);
    XLogTest::TearDown();
  }

  static bool WaitUntil(const std::function<bool()>& inCondition, int inTimeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!inCondition()) {
      if (timer.elapsed() > inTimeoutMs) return false;
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
  }
  static void RunFor(int inMilliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < inMilliseconds) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  }

};
