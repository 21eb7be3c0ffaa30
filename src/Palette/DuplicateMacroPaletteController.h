// The chooser offered when one press of a hot key would run two or more macros: it shows them,
// titled with the key, centred on the screen, and runs the one the user clicks or whose place
// 1 to 9 the user types. Escape, any other key, the start of a macro, a reload of the macros and
// a new front application close it. One chooser is open at a time; while it is open it takes
// every hot key press of the engine, so no other macro starts meanwhile.
#pragma once

#include <memory>
#include <vector>

#include "Carbon/OSTypes.h"
#include "CoreFoundation/CFBase.h"
#include "Palette/BasePaletteController.h"

class MMacro;
class DuplicateMacroPaletteHotKey;
class DuplicateMacroDeactivation;

class DuplicateMacroPaletteController : public BasePaletteController {
 public:
  static constexpr UInt32 kHotKeySignature = MakeOSType("ZX_D");
  static constexpr int kMaxDigits = 9;

  // inMacros in the order they are offered, at least one; a chooser already open closes first.
  static DuplicateMacroPaletteController* CreateWithMacros(const std::vector<const MMacro*>& inMacros,
                                                           CFStringRef inTitle);
  // The chooser that is open, or NULL.
  static DuplicateMacroPaletteController* OpenChooser();
  // Makes the palette the triggers' duplicate-macro chooser; whoever starts the engine calls it
  // once.
  static void RegisterAsChooser();

  CGSize cellPadding() const override { return CGSizeMake(25, 7); }
  void SetWindowPositionFromPref() override;
  void windowWillClose() override;

  // A digit's key (the place in the list, from 1) or Escape (0) was pressed. A digit runs its
  // entry once, whether its hot key or the key press that closes the chooser comes first.
  void DigitPressed(UInt32 inID);
  // Any key press, a macro starting, a reload, a new front application.
  void macroDeactivator();
  // The keys while they are held, else NULL.
  const DuplicateMacroPaletteHotKey* HotKeys() const { return mHotKeyHandler.get(); }

 protected:
  void UpdateMacroItemList(std::vector<MacroPaletteItem*>& ioList) override;

 private:
  DuplicateMacroPaletteController();
  ~DuplicateMacroPaletteController() override;
  void SetupWitMacros(const std::vector<const MMacro*>& inMacros, CFStringRef inTitle);
  void StopListening();
  void DropHotKeys();

  bool mListening = false;
  bool mChosen = false;
  std::vector<const MMacro*> mMacros;
  std::unique_ptr<DuplicateMacroPaletteHotKey> mHotKeyHandler;
  std::unique_ptr<DuplicateMacroDeactivation> mDeactivation;
};
