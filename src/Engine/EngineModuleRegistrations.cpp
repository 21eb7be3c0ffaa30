#include "Engine/EngineModuleRegistrations.h"

#include "ClipboardSwitcher/ClipboardChangeCheck.h"
#include "Macros/MMacro.h"
#include "Palette/DuplicateMacroPaletteController.h"
#include "ProgramSwitcher/PSApplicationActionsList.h"
#include "ProgramSwitcher/PSHideOthers.h"
#include "ProgramSwitcher/PSOpenSwitchers.h"
#include "Search/SearchWindowController.h"
#include "StatusItem/StatusItemIconRotation.h"

void RegisterEngineModules() {
  PSRegisterHideOthers();
  PSRegisterApplicationActionsList();
  PSRegisterProgramSwitcher();
  MMacro::RegisterAsTriggerExecutor();
  DuplicateMacroPaletteController::RegisterAsChooser();
  RegisterStatusItemIconRotation();
  RegisterClipboardChangeCheck();
  RegisterSearchPanel();
}
