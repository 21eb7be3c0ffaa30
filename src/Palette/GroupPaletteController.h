// The palette of one macro group whose activation shows one: titled with the group's name, it
// lists the group's registered macros and keeps its own position per group.
#pragma once

#include "Defines/ZXPrefID.h"
#include "Macros/MacroGroupPaletteController.h"
#include "Palette/BasePaletteController.h"

class MMacroGroup;

class GroupPaletteController : public BasePaletteController, public MacroGroupPaletteController {
 public:
  static GroupPaletteController* CreateWithMacroGroup(MMacroGroup* inGroup);
  // Makes these the groups' palettes; whoever starts the engine calls it once.
  static void RegisterAsGroupPalettes();

  void Kill() override;
  void SetWindowPositionFromPref() override;
  void SaveWindowPositionToPref() override;
  void windowWillClose() override;
  MMacroGroup* Group() const { return mMacroGroup; }

 protected:
  void UpdateMacroItemList(std::vector<MacroPaletteItem*>& ioList) override;

 private:
  explicit GroupPaletteController(MMacroGroup* inGroup);
  ~GroupPaletteController() override;

  WindowPositionPrefID mWindowLocationPrefID;
  MMacroGroup* mMacroGroup;
};
