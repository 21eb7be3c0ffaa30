// Hot-key triggers that note each run of their macro, bound in macros on the simulated desktop.
#pragma once

#include "support/SimulatedKeyboardTestSupport.h"
#include "support/RecordingHotKeyTrigger.h"

class HotKeyTest : public SimulatedKeyboardTest {
 protected:
  void TearDown() override {
    // Every trigger is unregistered before the desktop that holds their grabs goes.
    mHotKeys.Clear();
    SimulatedKeyboardTest::TearDown();
  }

  THotKeyTriggerManager* Manager() const { return HotKeyMacros::Manager(); }
  RecordingHotKeyTrigger* AddHotKey(UInt32 inKeyCode, UInt32 inModifiers, THotKeyTrigger::FireType inFireType,
                                    const std::string& inLabel) {
    return mHotKeys.Add(inKeyCode, inModifiers, inFireType, inLabel);
  }
  // The user presses the combination and lets it go again.
  void Type(UInt16 inKeyCode, UInt32 inModifiers) {
    mSim->Input().TypeKey(inKeyCode, inModifiers);
    Settle();
  }

  HotKeyMacros mHotKeys{mJournal};
};
