// Keyboard, posting and hot-key tests on the simulated desktop: the engine test's clock,
// application and trigger managers, with a fresh simulated desktop installed for each test and
// the key tables made to read its layout again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/EngineTestSupport.h"
#include "Carbon/CarbonEvents.h"
#include "desktop/sim/SimDesktop.h"
#include "Utility/SystemDefinedKeys.h"

class SimulatedKeyboardTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto sim = std::make_unique<qvdesktop::sim::SimDesktop>();
    mSim = sim.get();
    mPreviousDesktop = qvdesktop::SetCurrentDesktop(std::move(sim));
    SystemDefinedKeys::ForgetLayoutForTesting();
  }
  void TearDown() override {
    qvdesktop::SetCurrentDesktop(std::move(mPreviousDesktop));
    SystemDefinedKeys::ForgetLayoutForTesting();
    EngineTest::TearDown();
  }

  // Lets the simulated server deliver what was posted or pressed, and queued notifications
  // arrive.
  void Settle(double inSeconds = 0.02) {
    QCoreApplication::processEvents();
    mClock->Advance(inSeconds);
    QCoreApplication::processEvents();
  }
  void UseLayout(const qvdesktop::sim::SimKeymap& inKeymap) {
    mSim->Input().SetLayout(inKeymap);
    Settle();
    SystemDefinedKeys::ForgetLayoutForTesting();
  }
  // What was posted, "key 9 down" and the like.
  std::vector<std::string> Posted() const { return mSim->Log().Descriptions(); }

  qvdesktop::sim::SimDesktop* mSim = nullptr;
  std::unique_ptr<qvdesktop::Desktop> mPreviousDesktop;
};
