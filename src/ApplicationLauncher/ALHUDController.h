// The application launcher HUD: a wide panel with a cover flow of the applications the action
// collects, sorted by name. It opens with the most recent application that is not running
// selected (else the one active before the front one), moves with Tab, the arrows and
// type-ahead, and stays open when the hot key's modifiers are let go; Return or a double click
// switches to the selection (launching it when it does not run), Escape closes with nothing
// done. The panel and its cover flow are made once, at engine start, and kept hidden between
// openings.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "ApplicationLauncher/ALKeyCommands.h"
#include "CoreGraphics/CGGeometry.h"
#include "Utility/TypeAhead.h"
#include "Views/CoverFlowContent.h"
#include "Views/HUDDrawing.h"
#include "Views/HUDPanelBase.h"
#include "Views/HUDPanelController.h"
#include "XCAF/XApplicationList.h"
#include "desktop/HudKeyboardGrab.h"

class AApplicationLauncher;
class ALContextualMenu;
class CoverFlowView;
class HUDContent;
class QMenu;
class QPoint;
enum class ALMenuCommand;

class ALHUDController : public HUDPanelController, public CoverFlowContent {
 public:
  // The height of the cover flow's items the panel is sized for.
  static constexpr double kItemHeight = 256.0;

  ALHUDController();
  ~ALHUDController() override;
  ALHUDController(const ALHUDController&) = delete;
  ALHUDController& operator=(const ALHUDController&) = delete;

  // Fills the hidden panel from the action and shows it with the keyboard taken.
  void SetupWithAction(const AApplicationLauncher& inAction, UInt32 inModifiers);
  // Told once the panel has closed, for the registry of the open launcher.
  void SetClosedHandler(std::function<void(ALHUDController&)> inClosed) { mClosed = std::move(inClosed); }
  bool IsOpen() const { return mOpen; }
  bool IsClosing() const { return !mOpen || mPanel->IsClosing(); }

  // The hot key fired again.
  void TriggerFired();
  void AdvanceSelection();
  void RetreatSelection();
  void AdvanceSelectionToEnd();
  void RetreatSelectionToStart();
  // Switches to the selection (hiding the others when asked) and fades out.
  void CommitChangesAndClose();
  // Fades out without switching.
  void CloseWindow();
  void RebuildSwitcherWindow();

  // A key press while open; always handled. The character ignores modifiers; the modifiers are
  // Carbon bits held with the key.
  bool PerformKeyEquivalent(UniChar inCharacter, UInt32 inCarbonModifiers, bool inRepeat);
  // The held modifiers changed. Shift pressed moves back; nothing here ever commits.
  void FlagsChanged(UInt32 inCarbonModifiers);

  CFIndex Count() const { return mApplications.GetCount(); }
  // -1 while nothing is listed.
  CFIndex SelectionIndex() const;
  void SetSelectionIndex(CFIndex inIndex);
  QString NameAtIndex(CFIndex inIndex) const;
  const XApplicationList& Applications() const { return mApplications; }
  bool HideOthers() const { return mHideOthers; }
  CoverFlowView& CoverFlow() { return *mCoverFlow; }

  // The contextual menu on the selection at the press that asked for it (global coordinates).
  void OpenContextualMenu(const QPoint& inGlobalPosition);
  // The menu with its titles and enabled states set for the selection; null while closing or
  // with nothing listed.
  QMenu* PrepareContextualMenu();
  bool ValidateMenuCommand(ALMenuCommand inCommand) const;
  void PerformMenuCommand(ALMenuCommand inCommand);

  // HUDPanelController
  HUDPanelBase* panel() override { return mPanel.get(); }
  HUDDrawing& drawing() override { return *mDrawing; }
  bool ForceKey() const override { return true; }
  bool TransparentWindow() const override { return true; }
  void windowWillClose() override;

  // CoverFlowContent
  int CoverFlowCount() override { return int(Count()); }
  QIcon CoverFlowImageAtIndex(int inIndex) override;
  QString CoverFlowNameAtIndex(int inIndex) override { return NameAtIndex(inIndex); }

 private:
  void BuildApplications(const AApplicationLauncher& inAction);
  CFIndex PreselectedIndex() const;
  void LogShownList(CFIndex inSelected) const;
  void SetupWindowLocation();
  void PlaceWindow();
  void GrabKeyboard();
  void CarryOut(ALKeyCommand inCommand, UniChar inCharacter);
  bool SelectedRuns() const;
  // A copy, which outlives a change of the list.
  XApplicationIdentifier SelectedApplication() const;

  UInt32 mTrippedModifiers = 0;
  UInt32 mPreviousModifiers = 0;
  bool mHideOthers = false;
  bool mSwitcherUnderMouse = false;
  bool mCanOptionArrow = true;
  bool mCanCommandArrow = true;
  XApplicationList mApplications;
  std::vector<QString> mNames;  // in list order, made with the list
  bool mApplicationsChanged = true;  // since the last opening
  std::unique_ptr<HUDDrawing> mDrawing;
  TypeAhead mTypeAhead;
  CGRect mDisplayAvailableRect{};
  CGPoint mDisplayCenter{};

  std::unique_ptr<HUDPanel> mPanel;
  HUDContent* mBackground = nullptr;  // owned by the panel
  CoverFlowView* mCoverFlow = nullptr;  // owned by the background
  std::unique_ptr<ALContextualMenu> mContextualMenu;  // made on first use

  std::function<void(ALHUDController&)> mClosed;
  bool mOpen = false;
  // Closing gives the focus back to the front application unless a commit brought another one
  // forward or started one.
  bool mSwitched = false;
  qvdesktop::HudKeyboardGrab mGrab;
};
