// What every palette shares: the window, the entries it lists in name order, running or
// editing the chosen one, and the saved window position. The group palettes, the global macro
// palette and the duplicate-macro chooser are kinds of it.
//
// A palette lives as long as its window: when the window closes, the controller goes too (once
// an entry chosen just before has run).
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/RunLoop.h"
#include "CoreGraphics/CGGeometry.h"
#include "Views/HUDController.h"
#include "Views/HUDDrawing.h"
#include "XCAF/XIcon.h"

class MacroPaletteItem;
class PaletteWindow;

class BasePaletteController : public HUDController {
 public:
  static constexpr double kFireDelay = 0.1;

  BasePaletteController(const BasePaletteController&) = delete;
  BasePaletteController& operator=(const BasePaletteController&) = delete;

  HUDDrawing& drawing() override { return mDrawing; }
  PaletteWindow* panel() const { return mPanel.get(); }

  virtual CFIndex Count() const;
  // Out of range: a logged assertion and the trash icon, or "Unknown".
  XIcon iconAtIndex(CFIndex inIndex) const;
  QString nameAtIndex(CFIndex inIndex) const;
  virtual CGSize cellPadding() const { return CGSizeMake(0, 0); }

  // Hidden while there is nothing to list, shown otherwise.
  void ShowHide();
  // The entries again, in name order, and the matrix's rows with them.
  void ResyncMatrix();
  void ClearMacroItemList();
  // The size that shows every entry; 1 x 1 without entries.
  CGSize GetDesiredMatrixSize();
  // The title's width as drawn.
  double GetDesiredTitleWidth() const;

  // Runs the selected entry, or with Option held shows its macro in the editor.
  void PerformAction(bool inOptionHeld);
  // Selects the entry and runs it a moment later, so that the choice shows first.
  void FireMacro(int inIndex);
  void CloseWindow();
  void LaunchZembrix();

  virtual void SetWindowPositionFromPref() {}
  virtual void SaveWindowPositionToPref() {}
  // The window has moved (by a drag) or been resized.
  virtual void windowDidMove();
  virtual void windowDidResize() {}
  // The window is closing: the position is saved when it was shown, the entries go, and the
  // controller with them.
  virtual void windowWillClose();
  // The pointer entered the entries' area, or left the palette, while the window tracks it.
  virtual void MouseInsideBody() {}
  virtual void MouseOutsideContent() {}

  // The entries in display order.
  const std::vector<MacroPaletteItem*>* Items() const { return mMacroItemList.get(); }

 protected:
  BasePaletteController();
  virtual ~BasePaletteController();
  // Makes the window; every kind calls it first.
  void Setup();
  virtual void UpdateMacroItemList(std::vector<MacroPaletteItem*>& ioList);
  // Grows or shrinks the window to its title and entries, its top edge staying put (the group
  // palettes and the chooser).
  void ResizeWindowToContent();
  // Ends the controller once nothing pending needs it.
  void ReleaseWhenIdle();

  std::unique_ptr<PaletteWindow> mPanel;

 private:
  void FirePending();

  HUDDrawing mDrawing;
  std::unique_ptr<std::vector<MacroPaletteItem*>> mMacroItemList;
  std::unique_ptr<qvcf::RunLoopTimer> mFireTimer;
  bool mOptionAtFire = false;
  bool mReleased = false;
  std::unique_ptr<qvcf::RunLoopTimer> mReleaseTimer;
};
