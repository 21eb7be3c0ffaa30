#include "Engine/EngineModuleRegistrations.h"

#include "ClipboardSwitcher/ClipboardChangeCheck.h"
#include "ClipboardSwitcher/ClipboardNamedSwitcherWindowController.h"
#include "Macros/MMacro.h"
#include "Palette/DuplicateMacroPaletteController.h"
#include "ProgramSwitcher/PSHideOthers.h"
#include "ProgramSwitcher/PSOpenSwitchers.h"
#include "StatusItem/StatusItemIconRotation.h"

void RegisterEngineModules() {
  PSRegisterHideOthers();
  PSRegisterProgramSwitcher();
  MMacro::RegisterAsTriggerExecutor();
  DuplicateMacroPaletteController::RegisterAsChooser();
  RegisterStatusItemIconRotation();
  RegisterClipboardChangeCheck();
  CSRegisterClipboardSwitcher();
}
