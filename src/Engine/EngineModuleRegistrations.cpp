#include "Engine/EngineModuleRegistrations.h"

#include "ApplicationLauncher/ALOpenLauncher.h"
#include "ClipboardSwitcher/ClipboardChangeCheck.h"
#include "Macros/MMacro.h"
#include "Palette/DuplicateMacroPaletteController.h"
#include "ProgramSwitcher/PSHideOthers.h"
#include "ProgramSwitcher/PSOpenSwitchers.h"
#include "StatusItem/StatusItemIconRotation.h"
#include "WindowSwitcher/WSOpenSwitchers.h"

void RegisterEngineModules() {
  PSRegisterHideOthers();
  PSRegisterProgramSwitcher();
  WSRegisterWindowSwitcher();
  ALRegisterApplicationLauncher();
  MMacro::RegisterAsTriggerExecutor();
  DuplicateMacroPaletteController::RegisterAsChooser();
  RegisterStatusItemIconRotation();
  RegisterClipboardChangeCheck();
}
