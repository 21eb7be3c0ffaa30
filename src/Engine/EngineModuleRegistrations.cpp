#include "Engine/EngineModuleRegistrations.h"

#include "ApplicationLauncher/ALOpenLauncher.h"
#include "ClipboardSwitcher/ClipboardChangeCheck.h"
#include "Macros/MMacro.h"
#include "Palette/DuplicateMacroPaletteController.h"
#include "Palette/GroupPaletteController.h"
#include "ProgramSwitcher/PSHideOthers.h"
#include "ProgramSwitcher/PSOpenSwitchers.h"
#include "StatusItem/StatusItemIconRotation.h"

void RegisterEngineModules() {
  PSRegisterHideOthers();
  PSRegisterProgramSwitcher();
  ALRegisterApplicationLauncher();
  MMacro::RegisterAsTriggerExecutor();
  DuplicateMacroPaletteController::RegisterAsChooser();
  GroupPaletteController::RegisterAsGroupPalettes();
  RegisterStatusItemIconRotation();
  RegisterClipboardChangeCheck();
}
