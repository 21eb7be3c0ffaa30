// The program switcher HUD: a panel listing the applications, open while the hot key's
// modifiers are held. It is made once and kept hidden; opening it for an action fills it from
// the action and the preferences, grabs the keyboard and shows it. Keys move the selection and
// set marks, releasing the tripped modifiers commits (switching to the selected application and
// applying the marks), Escape closes with nothing changed.
#pragma once

#include <QString>
#include <memory>

#include "CFMethods/CFContainer.h"
#include "ProgramSwitcher/PSContextualMenu.h"
#include "ProgramSwitcher/PSDisplayViewAdapter.h"
#include "ProgramSwitcher/PSKeyCommands.h"
#include "Utility/TypeAhead.h"
#include "Views/HUDDrawing.h"
#include "Views/HUDPanelBase.h"
#include "Views/HUDPanelController.h"
#include "XCAF/XRunningApplicationsList.h"
#include "desktop/Desktop.h"
#include "desktop/HudKeyboardGrab.h"

class AProgramSwitcher;
class CoverFlowView;
class HUDContent;
class IconArrayBase;
class PSSwitcherApplicationList;
class PSViewDataSource;
class QMenu;
class QPoint;

class PSHUDController : public HUDPanelController {
 public:
  PSHUDController();
  ~PSHUDController() override;
  PSHUDController(const PSHUDController&) = delete;
  PSHUDController& operator=(const PSHUDController&) = delete;

  // Fills the hidden panel for the action and shows it; the caller has entered the controller
  // in the open switchers under the identifier.
  void SetupWithUID(CFUUIDRef inUID, const AProgramSwitcher& inAction, UInt32 inModifiers);
  CFUUIDRef UID() const { return mUID.Get(); }
  bool IsOpen() const { return mOpen; }

  // The hot key fired again.
  void TriggerFired();
  void RebuildSwitcherWindow();

  // A key press while the HUD is open; always handled.
  bool PerformKeyEquivalent(const PSKeyPress& inKey);
  // The held modifiers changed (Carbon bits; caps lock and the others are dropped).
  void FlagsChanged(UInt32 inCarbonModifiers);

  CFIndex SelectionIndex() const;
  void SetSelectionIndex(CFIndex inIndex);

  // Marks, on the selected entry.
  bool CanQuit() const;
  bool CanShowHide() const;
  bool CanLaunch() const;
  void MarkSelectionToQuit(bool inForce);
  void MarkSelectionToLaunch(bool inForce);
  void MarkSelectionToNotLaunch();
  void MarkSelectionToForceQuit(bool inForce);
  void ClearLastForceQuitIndex();
  void MarkSelectionToShowHide();
  void SelectFinder();
  void SelectCurrent();
  void ToggleShowLaunchableState();
  void ToggleShowRecentState();
  void ToggleShowExcludedState();
  void DisplaySelection();
  void RevealInFinder();
  void GetInfoInFinder();

  // The contextual menu on the selected entry, at the press that asked for it (global
  // coordinates); it shows without waiting for the choice.
  void OpenContextualMenu(const QPoint& inGlobalPosition);
  // The menu of the view shown, its titles, check marks and enabled states set for the selected
  // entry; null while the HUD is closing.
  QMenu* PrepareContextualMenu();
  bool ValidateMenuCommand(PSMenuCommand inCommand) const;
  void PerformMenuCommand(PSMenuCommand inCommand);

  void CommitChangesAndClose() { CommitChangesAndCloseAndSwitch(true); }
  void CommitChangesAndCloseAndDontSwitch() { CommitChangesAndCloseAndSwitch(false); }
  void CommitChangesAndCloseAndSwitch(bool inSwitch);

  // What the views draw.
  CFIndex Count() const;
  QString nameAtIndex(CFIndex inIndex) const;
  bool disabledAtIndex(CFIndex inIndex) const;
  bool startAtIndex(CFIndex inIndex) const;
  bool stopAtIndex(CFIndex inIndex) const;
  bool killAtIndex(CFIndex inIndex) const;
  bool questionAtIndex(CFIndex inIndex) const { return inIndex >= 0 && inIndex == mLastForceQuitIndex; }
  const QString& emptyMessage() const { return mEmptyMessage; }
  // The side of the icons in pixels, 16 to 128, as the action asks.
  int IconSize() const;

  const PSSwitcherApplicationList* ApplicationList() const { return mAppList.get(); }
  PSDisplayViewAdapter& Content() { return *mContent; }

  // HUDPanelController
  HUDPanelBase* panel() override { return mPanel.get(); }
  HUDDrawing& drawing() override { return *mDrawing; }
  bool ForceKey() const override { return true; }
  bool TransparentWindow() const override { return true; }
  void windowWillClose() override;

 private:
  // Shows the view for the action's window type and hides the others.
  void ChooseView(SInt32 inWindowType);
  void RebuildApplicationList();
  // For the log: the entries as the HUD opens with them, and the selected one.
  void LogShownList();
  void SetupWindowLocation();
  void PlaceWindow();
  // False when the keyboard could not be had: then the HUD has closed.
  bool GrabKeyboard();
  void HandleGrabbedKey(const qvdesktop::KeyEvent& inEvent);
  void CarryOut(PSKeyCommand inCommand, UniChar inCharacter);
  // A panel still hidden keeps the closing state of its last showing until it is shown again.
  bool IsClosing() const { return !mOpen || (mShown && mPanel->IsClosing()); }

  CFContainer<CFUUIDRef> mUID;
  std::unique_ptr<AProgramSwitcher> mProgramSwitcherActionCopy;
  UInt32 mTrippedModifiers = 0;
  std::unique_ptr<PSSwitcherApplicationList> mAppList;
  CFIndex mLastForceQuitIndex = -1;
  bool mShowLaunchableState = true;
  bool mShowRecentState = false;
  bool mShowExcludedState = false;
  std::unique_ptr<HUDDrawing> mDrawing;
  QString mEmptyMessage;
  TypeAhead mTypeAhead;
  CGRect mDisplayAvailableRect{};
  CGPoint mDisplayCenter{};

  // Outlives the panel and its views, which ask it for what they draw.
  std::unique_ptr<PSViewDataSource> mSource;
  std::unique_ptr<HUDPanel> mPanel;
  // Owned by the panel: the background and the four views in it, one of them shown.
  HUDContent* mBackground = nullptr;
  IconArrayBase* mVerticalView = nullptr;
  IconArrayBase* mHorizontalView = nullptr;
  IconArrayBase* mIconGridView = nullptr;
  CoverFlowView* mCoverFlowView = nullptr;
  std::unique_ptr<PSDisplayViewAdapter> mContent;
  // Made on first use, again when the HUD opens with the other kind of view.
  std::unique_ptr<PSContextualMenu> mContextualMenu;

  std::unique_ptr<HandleFrontAppChangedReceiver> mFrontAppChangedReceiver;
  bool mOpen = false;
  bool mShown = false;  // the panel has been shown for this opening
  qvdesktop::HudKeyboardGrab mGrab;
  // Whether closing gives the focus back to the front application: only when the HUD took it
  // and no commit brought another application forward or started one.
  bool mTookFocus = false;
  bool mActivatedOrLaunched = false;
};
