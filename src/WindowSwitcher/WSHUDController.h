// The window switcher HUD: a strip of the running applications (a cover flow) above the windows
// of one application, open while the hot key's modifiers are held. It is made once and kept
// hidden; opening it for an action fills it from the action, grabs the keyboard and shows it on
// the front application with the window behind the front window selected. Keys move through
// the windows and the applications and set marks; releasing the tripped modifiers commits (the
// marks are applied and the selected window is activated), Escape closes with nothing changed.
#pragma once

#include <QIcon>
#include <QString>
#include <memory>
#include <vector>

#include "CFMethods/CFContainer.h"
#include "CoreGraphics/CGGeometry.h"
#include "ProgramSwitcher/PSKeyCommands.h"
#include "Views/HUDDrawing.h"
#include "Views/HUDPanelBase.h"
#include "Views/HUDPanelController.h"
#include "WindowSwitcher/WSKeyCommands.h"
#include "WindowSwitcher/WSWindowList.h"
#include "XCAF/XAXApplicationElement.h"
#include "XCAF/XProcessSerialNumberList.h"
#include "desktop/HudKeyboardGrab.h"

class AWindowSwitcher;
class CoverFlowView;
class HUDContent;
class IconArrayBase;
class QMenu;
class QPoint;
class WSContextualMenu;
class WSViewDataSource;

class WSHUDController : public HUDPanelController {
 public:
  // The strip's tiles.
  static constexpr double kCoverFlowItemSize = 128.0;
  // The panel hangs this far below the top of the area it may use.
  static constexpr double kTopInset = 20.0;
  static constexpr double kPanelWidth = 600.0;

  WSHUDController();
  ~WSHUDController() override;
  WSHUDController(const WSHUDController&) = delete;
  WSHUDController& operator=(const WSHUDController&) = delete;

  // Fills the hidden panel for the action and shows it; the caller has entered the controller
  // in the open switchers under the identifier.
  void SetupWithUID(CFUUIDRef inUID, const AWindowSwitcher& inAction, UInt32 inModifiers);
  CFUUIDRef UID() const { return mUID.Get(); }
  bool IsOpen() const { return mOpen; }

  void TriggerFired();
  void RebuildSwitcherWindow();
  void RebuildWindowList(const XAXApplicationElement& inApplication);

  // A key press while the HUD is open; always handled.
  bool PerformKeyEquivalent(const PSKeyPress& inKey);
  // The held modifiers changed (Carbon bits).
  void FlagsChanged(UInt32 inCarbonModifiers);

  void SelectCurrent();
  void MarkSelectionToClose();
  void MarkSelectionToMinimize();
  // The item menu at the press that asked for it (global coordinates).
  void OpenContextualMenu(const QPoint& inGlobalPosition);
  QMenu* PrepareContextualMenu();
  void popupClose() { MarkSelectionToClose(); }
  void popupMinimize() { MarkSelectionToMinimize(); }

  // Applies the marks of every listed window and stays open.
  void JustCommitChanges();
  void CommitChangesAndClose();

  void MoveToNextApplication() { MoveApplication(+1); }
  void MoveToPreviousApplication() { MoveApplication(-1); }
  void MoveApplication(int inDelta);
  void MoveToApplication(int inIndex);
  void coverFlowSelectionChanged() { MoveApplication(0); }

  // What the views draw.
  CFIndex Count() const { return mWindowList ? mWindowList->GetCount() : 0; }
  CFIndex selectionIndex() const { return mSelectionIndex; }
  void setSelectionIndex(CFIndex inIndex);
  QString nameAtIndex(CFIndex inIndex) const;
  XIcon iconAtIndex(CFIndex inIndex) const;
  bool closeAtIndex(CFIndex inIndex) const;
  bool disabledAtIndex(CFIndex inIndex) const;
  bool minimizeAtIndex(CFIndex inIndex) const;
  const QString& emptyMessage() const { return mEmptyMessage; }
  const WSWindowList* WindowList() const { return mWindowList.get(); }

  // The strip.
  int ApplicationCount() const { return int(mApplicationNames.size()); }
  QString ApplicationNameAtIndex(int inIndex) const;
  QIcon ApplicationImageAtIndex(int inIndex) const;
  int ApplicationSelectionIndex() const;
  CoverFlowView& ApplicationsCoverFlow() { return *mApplicationsCoverFlow; }
  IconArrayBase& WindowArrayView() { return *mWindowArrayView; }

  // HUDPanelController
  HUDPanelBase* panel() override { return mPanel.get(); }
  HUDDrawing& drawing() override { return *mDrawing; }
  bool ForceKey() const override { return true; }
  bool TransparentWindow() const override { return true; }
  void windowWillClose() override;

 private:
  void ScanRunningApplications();
  void SetupWindowLocation();
  void PlaceWindow();
  bool GrabKeyboard();
  void HandleGrabbedKey(const qvdesktop::KeyEvent& inEvent);
  void CarryOut(WSKeyCommand inCommand, UniChar inCharacter);
  bool IsValidIndex(CFIndex inIndex) const;
  // A panel still hidden keeps the closing state of its last showing until it is shown again.
  bool IsClosing() const { return !mOpen || (mShown && mPanel->IsClosing()); }

  CFContainer<CFUUIDRef> mUID;
  CGRect mDisplayAvailableRect{};
  CGPoint mDisplayCenter{};
  bool mSwitcherUnderMouse = false;
  UInt32 mTrippedModifiers = 0;
  std::unique_ptr<WSWindowList> mWindowList;
  CFIndex mSelectionIndex = 0;
  std::unique_ptr<HUDDrawing> mDrawing;
  QString mEmptyMessage;
  QString mNoWindowsMessage;
  QString mNoAccessibilityMessage;
  bool mSortAlphabetically = false;
  // Made at each opening: the panel is made at engine start, when there may be no front process.
  std::unique_ptr<XAXApplicationElement> mCurrentApplication;
  XProcessSerialNumberList mRunningApplications;
  std::vector<QString> mApplicationNames;
  std::vector<QIcon> mApplicationImages;

  std::unique_ptr<WSViewDataSource> mSource;
  std::unique_ptr<HUDPanel> mPanel;
  // Owned by the panel.
  HUDContent* mBackground = nullptr;
  IconArrayBase* mWindowArrayView = nullptr;
  CoverFlowView* mApplicationsCoverFlow = nullptr;
  std::unique_ptr<WSContextualMenu> mContextualMenu;

  bool mOpen = false;
  bool mShown = false;
  qvdesktop::HudKeyboardGrab mGrab;
  // Closing gives the focus back to the front application unless a commit activated a window
  // or an application.
  bool mTookFocus = false;
  bool mActivated = false;
  // The window that was active when the HUD opened: closing without a commit gives it the focus
  // back, itself and not merely its application's front window.
  qvdesktop::WindowId mActiveBefore = qvdesktop::kNoWindow;
};
