// The desktop tests of keys run on the Qt event loop of an application without windows of its
// own; the backend talks to the X server itself.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>

#include "XCAF/XLogMessageHandler.h"

int main(int argc, char** argv) {
  XInstallLogMessageHandler();
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
