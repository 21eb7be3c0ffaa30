// Test programs of the engine's modules start them as the engine does: every module that a
// lower one must reach makes itself known to it before the first test.
#include <gtest/gtest.h>

#include "Engine/EngineModuleRegistrations.h"

namespace {

class RegisterModulesAtStart : public ::testing::EmptyTestEventListener {
  void OnTestProgramStart(const ::testing::UnitTest&) override { RegisterEngineModules(); }
};

const bool kRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new RegisterModulesAtStart);
  return true;
}();

}  // namespace
