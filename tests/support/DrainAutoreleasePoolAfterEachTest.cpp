// What a test autoreleases is released when it ends, as the event loop would release it once
// control returns there; tests that never turn the loop would otherwise leave it to the exit.
#include <gtest/gtest.h>

#include "AutoreleasePool.h"

namespace {

class DrainAutoreleasePool : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { qvcf::DrainAutoreleasePool(); }
};

const bool kRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new DrainAutoreleasePool);
  return true;
}();

}  // namespace
