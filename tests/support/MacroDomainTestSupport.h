// Macro-group and macro-domain tests on the simulated desktop, in a private home: applications
// to bring to the front, the trigger managers, the run loop turned in small steps with the
// queued notifications delivered between them (as the event loop would), and what the group
// palettes and the toggle display were asked to do.
#pragma once

#include <QCoreApplication>
#include <memory>
#include <string>
#include <vector>

#include "Actions/HExecuteActionListManager.h"
#include "Actions/TimeSavedHolder.h"
#include "Actions/ToggleMacroGroupController.h"
#include "CFMethods/CFContainer.h"
#include "Macros/MacroGroupPaletteController.h"
#include "Macros/MMacroGroup.h"
#include "Macros/QVMacroDomain.h"
#include "Triggers/TTriggerManagerDomain.h"
#include "support/EngineTestSupport.h"
#include "support/SimApplicationsTestSupport.h"

class MacroDomainTest : public SimApplicationsTest {
 protected:
  // A palette window that only notes what happens to it.
  class FakePalette : public MacroGroupPaletteController {
   public:
    FakePalette(MacroDomainTest& inTest, MMacroGroup* inGroup) : mTest(inTest), mGroup(inGroup) {
      mTest.mHooks.push_back("palette opened");
      mTest.mOpenPalette = this;
    }
    ~FakePalette() override {
      if (mTest.mOpenPalette == this) mTest.mOpenPalette = nullptr;
    }
    void Kill() override {
      mTest.mHooks.push_back("palette killed");
      delete this;
    }
    // The user closes the window: it tells its group and frees itself.
    void CloseByItself() {
      mGroup->PaletteWillClose();
      delete this;
    }

   private:
    MacroDomainTest& mTest;
    MMacroGroup* mGroup;
  };

  void SetUp() override {
    SimApplicationsTest::SetUp();
    TTriggerManagerDomain::CreateManagers();
    // Something in front, for a new domain to register its groups for.
    InstallApplication("Editor");
    UserActivates(StartApplication("Editor"));
    SetMacroGroupPaletteFactory([this](MMacroGroup* inGroup) { return new FakePalette(*this, inGroup); });
    ToggleMacroGroupController::SetDisplay([this](CFStringRef, bool inEnabled) {
      mHooks.push_back(inEnabled ? "shown enabled" : "shown disabled");
    });
  }
  void TearDown() override {
    HExecuteActionListManager::CancelAllMacros();
    TimeSavedHolder::DeleteForTesting();
    QVMacroDomain::ReleaseAll();
    SetMacroGroupPaletteFactory(nullptr);
    ToggleMacroGroupController::SetDisplay(nullptr);
    // Notifications still queued for this process would otherwise reach the next test.
    QCoreApplication::processEvents();
    SimApplicationsTest::TearDown();
  }

  // Lets time pass a millisecond at a time, delivering what was posted in between.
  void Turn(double inSeconds = 0.05) {
    for (double passed = 0; passed < inSeconds; passed += 0.001) {
      QCoreApplication::processEvents();
      mClock->Advance(0.001);
    }
    QCoreApplication::processEvents();
  }

  std::vector<std::string> LogLinesWith(const std::string& inPart) const {
    std::vector<std::string> found;
    for (const std::string& message : LogMessages())
      if (message.find(inPart) != std::string::npos) found.push_back(message);
    return found;
  }
  // What the hooks saw since the last call, in order.
  std::vector<std::string> TakeHooks() { return std::exchange(mHooks, {}); }

  std::vector<std::string> mHooks;
  FakePalette* mOpenPalette = nullptr;
  std::shared_ptr<ActionJournal> mJournal = std::make_shared<ActionJournal>();
};

inline CFStringRef MakeText(const std::string& inText) {
  return CFStringCreateWithCString(nullptr, inText.c_str(), kCFStringEncodingUTF8);
}

inline std::string TextOf(CFStringRef inText) { return inText ? XTestUTF8(inText) : std::string("(null)"); }
