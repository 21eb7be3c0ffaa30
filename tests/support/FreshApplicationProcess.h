// Tests of what happens as application objects come and go run in a process of their own:
// the test program's one application object is taken down there first, and the scenario
// makes its own. The scenario's failures fail the test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <functional>

// The test program's own application object goes; nothing of that program may run after.
void DeleteTheSharedApplication();

inline void RunWithoutTheSharedApplication(const std::function<void()>& inScenario) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        DeleteTheSharedApplication();
        inScenario();
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}
