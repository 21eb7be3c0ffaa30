// Test programs of the system's own code log as the programs do: the platform layers'
// categories reach the product's log from the first test on.
#include <gtest/gtest.h>

#include "XCAF/XLogMessageHandler.h"

namespace {

class InstallLogMessageHandler : public ::testing::EmptyTestEventListener {
  void OnTestProgramStart(const ::testing::UnitTest&) override { XInstallLogMessageHandler(); }
};

const bool kRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new InstallLogMessageHandler);
  return true;
}();

}  // namespace
