// Hot-key triggers that note each run of their macro, bound in macros on the simulated desktop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../Utility/SimulatedKeyboardTestSupport.h"
#include "Macros/MMacro.h"
#include "Triggers/THotKeyTrigger.h"
#include "Triggers/THotKeyTriggerManager.h"

class RecordingHotKeyTrigger : public THotKeyTrigger {
 public:
  RecordingHotKeyTrigger(std::shared_ptr<ActionJournal> inJournal, std::string inLabel)
      : THotKeyTrigger(TTriggerFactory(kTrigger_HotKey)), mJournal(std::move(inJournal)), mLabel(std::move(inLabel)) {}
  void ExecuteMacro() override { mJournal->Note(mLabel); }

 private:
  std::shared_ptr<ActionJournal> mJournal;
  std::string mLabel;
};

class HotKeyTest : public SimulatedKeyboardTest {
 protected:
  void TearDown() override {
    // Every trigger is unregistered before the desktop that holds their grabs goes.
    mMacros.clear();
    SimulatedKeyboardTest::TearDown();
  }

  THotKeyTriggerManager* Manager() const {
    return static_cast<THotKeyTriggerManager*>(TTriggerManagerDomain::GetManager(kTrigger_HotKey));
  }
  // A registered trigger in a macro of its own (or the given one).
  RecordingHotKeyTrigger* AddHotKey(UInt32 inKeyCode, UInt32 inModifiers, THotKeyTrigger::FireType inFireType,
                                    const std::string& inLabel, MMacro* inMacro = nullptr) {
    if (!inMacro) {
      mMacros.push_back(std::make_unique<MMacro>());
      inMacro = mMacros.back().get();
    }
    auto* trigger = new RecordingHotKeyTrigger(mJournal, inLabel);
    trigger->SetKeyCodeAndModifiers(inKeyCode, inModifiers);
    trigger->SetFireType(inFireType);
    inMacro->AddTrigger(trigger);
    trigger->Register();
    return trigger;
  }
  // The user presses the combination and lets it go again.
  void Type(UInt16 inKeyCode, UInt32 inModifiers) {
    mSim->Input().TypeKey(inKeyCode, inModifiers);
    Settle();
  }

  std::vector<std::unique_ptr<MMacro>> mMacros;
};
