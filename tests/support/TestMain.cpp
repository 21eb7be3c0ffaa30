// The main of every unit test program: one application object for the whole run, on the
// offscreen platform, so that the tests of a program can run in one process in any order.
// What a test autoreleases is released when it ends, as the event loop would release it once
// control returns there; tests that never turn the loop would otherwise leave it to the exit.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <memory>

#include "CoreFoundation/AutoreleasePool.h"
#include "support/FreshApplicationProcess.h"

namespace {

std::unique_ptr<QApplication> gApplication;

class DrainAutoreleasePool : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { qvcf::DrainAutoreleasePool(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  gApplication = std::make_unique<QApplication>(argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new DrainAutoreleasePool);
  const int result = RUN_ALL_TESTS();
  gApplication.reset();
  return result;
}

void DeleteTheSharedApplication() { gApplication.reset(); }
