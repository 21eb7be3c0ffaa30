// The clipboard switcher of the named clipboards: its list is the named clipboards, its add
// button makes one from the current clipboard, its delete button removes the selected ones, and
// cut and copy store the front application's selection into the selected clipboard, or into a
// new one when none is selected.
#pragma once

#include <QPointer>

#include "ClipboardSwitcher/ClipboardSwitcherWindowController.h"

class XClipboardDataSet;

class ClipboardNamedSwitcherWindowController : public ClipboardSwitcherWindowController {
 public:
  // Cut and copy look for the new clipboard this often, this many times more after the first.
  static constexpr double kCutCopyCheckInterval = 0.1;
  static constexpr int kCutCopyTries = 40;

  ClipboardNamedSwitcherWindowController() = default;
  ~ClipboardNamedSwitcherWindowController() override;

  void SetupWithActionType(int inType, ClipboardSwitcherWindowController** inOnlyOne);
  void setActionType(int inType) override;
  void highlightedHUDButtonWillMouseDown(HighlightedHUDButton* inButton);
  void notificationsNamedClipboardsChanged() { reloadData(true); }

  void handleAddClipboard() override;
  void handleCutCopyAction(UniChar inCharacter, const std::vector<ViewListItem*>& inRows) override;
  void handleDeleteClipboardForItems(const std::vector<ViewListItem*>& inRows) override;
  void reloadData(bool inAnimate) override;

 private:
  struct CutCopyState {
    bool close = false;
    UInt64 seed = 0;
    int tries = kCutCopyTries;
    bool hasView = false;
    QPointer<ViewListItem> view;
  };
  void delayedHandleCutCopyAction();
  void GiveUpCutCopy();
  // The name of a new clipboard made from inData: its title, else the numbered format.
  static CFStringRef CopyNewClipboardName(const XClipboardDataSet* inData);

  std::optional<CutCopyState> mCutCopy;
  StepTimer mCutCopyTimer;
};

// Opens the switcher in the mode (0 cut, 1 copy, 2 paste); the same mode again closes it, another
// mode switches it. A switcher left open but not shown is shown again in the mode. The
// clipboard-switcher action reaches it through ShowClipboardSwitcher, where it is registered.
void CSShowClipboardSwitcher(int inType);
// The open switcher, or NULL.
ClipboardSwitcherWindowController* OpenClipboardSwitcher();
// At engine start: makes the window known to the actions.
void CSRegisterClipboardSwitcher();
