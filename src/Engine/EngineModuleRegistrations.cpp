#include "Engine/EngineModuleRegistrations.h"

#include "Actions/ToggleMacroGroupController.h"
#include "ClipboardSwitcher/ClipboardChangeCheck.h"
#include "CoreFoundation/CFQt.h"
#include "Macros/MMacro.h"
#include "Palette/DuplicateMacroPaletteController.h"
#include "ProgramSwitcher/PSHideOthers.h"
#include "ProgramSwitcher/PSOpenSwitchers.h"
#include "StatusItem/StatusItemIconRotation.h"
#include "Views/ToggleMacroGroupHUD.h"

void RegisterEngineModules() {
  PSRegisterHideOthers();
  PSRegisterProgramSwitcher();
  MMacro::RegisterAsTriggerExecutor();
  DuplicateMacroPaletteController::RegisterAsChooser();
  RegisterStatusItemIconRotation();
  RegisterClipboardChangeCheck();
  ToggleMacroGroupController::SetDisplay([](CFStringRef inGroupName, bool inEnabled) {
    ToggleMacroGroupHUD::Show(QStringFromCFString(inGroupName), inEnabled);
  });
}
