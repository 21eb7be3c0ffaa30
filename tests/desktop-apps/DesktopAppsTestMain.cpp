// The desktop tests of applications run on the Qt event loop of a core application.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "XCAF/XLogMessageHandler.h"

int main(int argc, char** argv) {
  XInstallLogMessageHandler();
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
