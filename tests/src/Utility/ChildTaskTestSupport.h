// Tests of child processes: real programs on the real event loop, in a private log home.
#pragma once

#include <QCoreApplication>

#include "../XCAF/NotificationTestSupport.h"

class ChildTaskTest : public XLogTest {
 protected:
  void SetUp() override {
    XLogTest::SetUp();
  }
  void TearDown() override {
    // Children handed to the reaper end on this loop; notifiers retired with deleteLater go too.
    PumpFor(50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    XLogTest::TearDown();
  }
};
