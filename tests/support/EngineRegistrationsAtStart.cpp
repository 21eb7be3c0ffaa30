// Test programs of the engine's modules start them as the engine does: every module that a
// lower one must reach makes itself known to it before the first test.
#include <gtest/gtest.h>

#include "ClipboardSwitcher/ClipboardChangeCheck.h"
#include "Macros/MMacro.h"
#include "Palette/DuplicateMacroPaletteController.h"
#include "ProgramSwitcher/PSHideOthers.h"
#include "ProgramSwitcher/PSOpenSwitchers.h"
#include "StatusItem/StatusItemIconRotation.h"

namespace {

class RegisterEngineModules : public ::testing::EmptyTestEventListener {
  void OnTestProgramStart(const ::testing::UnitTest&) override {
    PSRegisterHideOthers();
    PSRegisterProgramSwitcher();
    MMacro::RegisterAsTriggerExecutor();
    DuplicateMacroPaletteController::RegisterAsChooser();
    RegisterStatusItemIconRotation();
    RegisterClipboardChangeCheck();
  }
};

const bool kRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new RegisterEngineModules);
  return true;
}();

}  // namespace
