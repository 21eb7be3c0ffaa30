// A window listing clipboards, opened in one of three modes: cut or copy the front application's
// selection into a clipboard, or paste clipboards into it. This base class holds the window, its
// keys and buttons, the paste sequence and the edit keys it posts; a subclass supplies the list's
// content (add, delete, cut and copy, reload).
//
// The window floats above other applications' windows on every desktop. Nothing here waits: the
// sequences step from run-loop timers, and an edit key is posted only once the window manager
// reports the application it is meant for active again.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ClipboardSwitcher/ClipboardSwitcherForms.h"
#include "CoreFoundation/CFBase.h"
#include "Views/ViewListProtocol.h"

class ClipboardSwitcherViewListItemController;

namespace qvcf {
class RunLoopTimer;
}

class ClipboardSwitcherWindowController : public QObject, public ViewListProtocol {
 public:
  enum ActionType : int { kCut = 0, kCopy = 1, kPaste = 2 };
  // How long a paste step waits, beyond the clipboard delay, for the front application to have
  // fetched the clipboard before changing it for the next row; and how often it looks.
  static constexpr double kServedWait = 1.0;
  static constexpr double kServedCheck = 0.05;

  ~ClipboardSwitcherWindowController() override;

  // Makes the window; the window key prefixes its title and settings keys. *inOnlyOne is the
  // variable that holds the open switcher; it is cleared when the window closes.
  void SetupWithKey(const QString& inKey, ClipboardSwitcherWindowController** inOnlyOne);

  QWidget* panel() const { return mForm.window; }
  const QString& windowKey() const { return mWindowKey; }
  int actionType() const { return mActionType; }
  virtual void setActionType(int inType) { mActionType = inType; }
  bool reloadSelectLast() const { return mReloadSelectLast; }
  void setReloadSelectLast(bool inSelect) { mReloadSelectLast = inSelect; }

  HighlightedHUDButton* cutButton() const { return mForm.cutButton; }
  HighlightedHUDButton* copyButton() const { return mForm.copyButton; }
  HighlightedHUDButton* pasteButton() const { return mForm.pasteButton; }
  QPushButton* addButton() const { return mForm.addButton; }
  QPushButton* deleteButton() const { return mForm.deleteButton; }
  QLineEdit* searchField() const { return mForm.searchField; }
  QCheckBox* closeOnActionButton() const { return mForm.closeOnActionButton; }
  ViewList* clipboardViewList() const { return mForm.clipboardViewList; }

  void setWindowTitleFromKeyAndAction();
  void setEnables();
  ClipboardSwitcherViewListItemController* singleSelectedViewController() const;
  static ClipboardSwitcherViewListItemController* ControllerOf(ViewListItem* inRow);

  void doActionOnItems(const std::vector<ViewListItem*>& inRows);
  void doCutAction();
  void doCopyAction();
  void doPasteAction();
  void doDeleteAction();
  void doAddAction();
  void doSearchChangedAction();
  void doPasteClipboardForItems(const std::vector<ViewListItem*>& inRows);

  // Gives the front back to the application before the engine and, once it is active, posts the
  // editing shortcut of the character (x, c or v). inDone(true) when it was posted, false when
  // the application did not become active in time.
  void simulateEditKey(UniChar inCharacter, std::function<void(bool inPosted)> inDone);

  // Closes the window as its close button does.
  void Close();
  bool IsOpen() const { return mOpen; }
  // Ordered out: open but not shown, while a sequence that will close it runs.
  bool IsOrderedOut() const;
  void OrderOut();
  // Shows the window again and takes the focus.
  void OrderFront();

  // The list's delegate.
  void ViewListDidSetSelection(ViewList*) override;
  std::optional<bool> ViewListCanDeleteSelection(ViewList*) override;
  void ViewListDeleteSelection(ViewList*) override;
  bool ViewListDidKeyDown(ViewList*, const QKeyEvent& inEvent) override;

  // Supplied by the subclass.
  virtual void handleAddClipboard();
  virtual void handleCutCopyAction(UniChar inCharacter, const std::vector<ViewListItem*>& inRows);
  virtual void handleDeleteClipboardForItems(const std::vector<ViewListItem*>& inRows);
  virtual void reloadData(bool inAnimate);

 protected:
  ClipboardSwitcherWindowController() = default;
  bool eventFilter(QObject* inWatched, QEvent* inEvent) override;
  // The window is closing: observers go, the settings are kept, the controller goes.
  virtual void windowWillClose();
  // One timer of a sequence: it runs the step last given to it.
  struct StepTimer {
    std::unique_ptr<qvcf::RunLoopTimer> timer;
    std::function<void()> next;
  };
  // Runs inStep after inDelay seconds on the timer, in place of a step not yet run.
  static void Schedule(StepTimer& ioTimer, double inDelay, std::function<void()> inStep);

  int mActionType = kPaste;

 private:
  struct PasteState {
    bool close = false;
    std::vector<QPointer<ViewListItem>> views;
    size_t index = 0;
    UInt64 servedCount = 0;
    double waitedForServe = 0;
  };
  void delayedPasteClipboardForItems();
  void AfterPasteStep();

  ClipboardSwitcherWindowController** mOnlyOne = nullptr;
  QString mWindowKey;
  bool mReloadSelectLast = false;
  bool mOpen = false;
  ClipboardSwitcherWindowForm mForm;
  std::unique_ptr<QWidget> mWindow;
  std::optional<PasteState> mPaste;
  StepTimer mPasteTimer;
  std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);

 protected:
  // Cleared when the controller goes, for completions that may come later.
  std::weak_ptr<bool> AliveToken() const { return mAlive; }
};
