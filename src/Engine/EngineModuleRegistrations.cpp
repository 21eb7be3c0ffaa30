#include "Engine/EngineModuleRegistrations.h"

#include "Actions/ToggleMacroGroupController.h"
#include "ApplicationLauncher/ALOpenLauncher.h"
#include "ClipboardSwitcher/ClipboardChangeCheck.h"
#include "ClipboardSwitcher/ClipboardNamedSwitcherWindowController.h"
#include "CoreFoundation/CFQt.h"
#include "Macros/MMacro.h"
#include "Palette/DuplicateMacroPaletteController.h"
#include "Palette/GroupPaletteController.h"
#include "Palette/MacroPaletteController.h"
#include "ProgramSwitcher/PSApplicationActionsList.h"
#include "ProgramSwitcher/PSHideOthers.h"
#include "ProgramSwitcher/PSOpenSwitchers.h"
#include "Search/SearchWindowController.h"
#include "StatusItem/StatusItemIconRotation.h"
#include "Triggers/TMacroPaletteTrigger.h"
#include "Views/ToggleMacroGroupHUD.h"
#include "WindowSwitcher/WSOpenSwitchers.h"

void RegisterEngineModules() {
  PSRegisterHideOthers();
  PSRegisterApplicationActionsList();
  PSRegisterProgramSwitcher();
  WSRegisterWindowSwitcher();
  ALRegisterApplicationLauncher();
  MMacro::RegisterAsTriggerExecutor();
  DuplicateMacroPaletteController::RegisterAsChooser();
  GroupPaletteController::RegisterAsGroupPalettes();
  TMacroPaletteTriggerManager::SetPaletteOpener(&CreateMacroPalette);
  RegisterStatusItemIconRotation();
  RegisterClipboardChangeCheck();
  ToggleMacroGroupController::SetDisplay([](CFStringRef inGroupName, bool inEnabled) {
    ToggleMacroGroupHUD::Show(QStringFromCFString(inGroupName), inEnabled);
  });
  RegisterSearchPanel();
  CSRegisterClipboardSwitcher();
}
