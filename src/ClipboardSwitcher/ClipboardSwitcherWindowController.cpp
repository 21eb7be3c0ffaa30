#include "ClipboardSwitcher/ClipboardSwitcherWindowController.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "CFMethods/CFFunctions.h"
#include "CFMethods/XAssert.h"
#include "ClipboardSwitcher/ClipboardSwitcherViewListItemController.h"
#include "CoreFoundation/CFPreferences.h"
#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/CallBarrier.h"
#include "CoreFoundation/RunLoop.h"
#include "CoreGraphics/CGEventPosting.h"
#include "Defines/ZXPrefID.h"
#include "Utility/SystemDefinedKeys.h"
#include "Utility/UCGRemoteControl.h"
#include "XCAF/CSClipboardDataSet.h"
#include "XCAF/XClipboardHistory.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XNotificationCenter.h"
#include "XCAF/XRunningApplicationsList.h"
#include "XCAF/ZXPreferences.h"
#include "Views/FloatingPanel.h"

namespace {

// A setting of the engine's own application defaults, named by the window key.
class WindowPref : public DynamicPrefID {
 public:
  WindowPref(const QString& inWindowKey, const char* inSuffix)
      : DynamicPrefID(kCFPreferencesCurrentApplication,
                      CFContainer<CFStringRef>(CFStringCreateWithQString(inWindowKey + QLatin1String(inSuffix))).Get()) {}
};

QString LocalizedOrKey(const QString& inKey) {
  CFContainer<CFStringRef> key(CFStringCreateWithQString(inKey));
  CFContainer<CFStringRef> text(CopyLocalizedString(key.Get()));
  return text.IsValid() ? QStringFromCFString(text.Get()) : inKey;
}

QRect ParseFrame(const QString& inText) {
  const QStringList parts = inText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (parts.size() != 4) return QRect();
  int values[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    values[i] = parts[i].toInt(&ok);
    if (!ok) return QRect();
  }
  return QRect(values[0], values[1], values[2], values[3]);
}

}  // namespace

ClipboardSwitcherWindowController::~ClipboardSwitcherWindowController() {
  *mAlive = false;
  RemoveNSNotificationObserver(this);
  if (mOpen && mOnlyOne && *mOnlyOne == this) *mOnlyOne = nullptr;
  if (mForm.clipboardViewList) mForm.clipboardViewList->setDelegate(nullptr);
  mPasteTimer.timer.reset();
  mWindow.reset();
  XRunningApplicationsList::ActivateFrontProcess();
}

void ClipboardSwitcherWindowController::SetupWithKey(const QString& inKey,
                                                     ClipboardSwitcherWindowController** inOnlyOne) {
  mForm = LoadClipboardSwitcherWindowForm();
  mWindow.reset(mForm.window);
  mWindow->installEventFilter(this);
  mOpen = true;
  mWindowKey = inKey;
  mOnlyOne = inOnlyOne;
  setWindowTitleFromKeyAndAction();
  mForm.closeOnActionButton->setChecked(!ZXPreferences::GetBool(WindowPref(mWindowKey, "KeepOpen"), false));
  mForm.clipboardViewList->setFocus();
  CFContainer<CFStringRef> frame;
  ZXPreferences::GetString(WindowPref(mWindowKey, "WindowPosition"), frame, NULL);
  if (frame.IsValid())
    if (const QRect saved = ParseFrame(QStringFromCFString(frame.Get())); saved.isValid()) mWindow->setGeometry(saved);
  mForm.clipboardViewList->setDelegate(this);
  QObject::connect(mForm.cutButton, &QPushButton::clicked, this, [this] { doCutAction(); });
  QObject::connect(mForm.copyButton, &QPushButton::clicked, this, [this] { doCopyAction(); });
  QObject::connect(mForm.pasteButton, &QPushButton::clicked, this, [this] { doPasteAction(); });
  QObject::connect(mForm.addButton, &QPushButton::clicked, this, [this] { doAddAction(); });
  QObject::connect(mForm.deleteButton, &QPushButton::clicked, this, [this] { doDeleteAction(); });
  QObject::connect(mForm.searchField, &QLineEdit::textChanged, this, [this] { doSearchChangedAction(); });
  reloadData(false);
  mForm.clipboardViewList->setAllowMultipleSelections(true);
  mForm.clipboardViewList->setSingleSelectedView(mForm.clipboardViewList->firstViewAllowingHidden(false));
  setEnables();
}

void ClipboardSwitcherWindowController::setWindowTitleFromKeyAndAction() {
  if (!mWindow) return;
  static const char* const kSuffixes[] = {"CutWindowTitle", "CopyWindowTitle", "PasteWindowTitle"};
  if (mActionType < kCut || mActionType > kPaste) {
    mWindow->setWindowTitle(QString());
    return;
  }
  mWindow->setWindowTitle(LocalizedOrKey(mWindowKey + QLatin1String(kSuffixes[mActionType])));
}

void ClipboardSwitcherWindowController::setEnables() {
  if (!mForm.clipboardViewList) return;
  const size_t n = mForm.clipboardViewList->countOfSelectedViews();
  mForm.cutButton->setEnabled(n < 2);
  mForm.copyButton->setEnabled(n < 2);
  mForm.pasteButton->setEnabled(n >= 1);
  mForm.deleteButton->setEnabled(n >= 1);
  mForm.addButton->setEnabled(true);
}

ClipboardSwitcherViewListItemController* ClipboardSwitcherWindowController::ControllerOf(ViewListItem* inRow) {
  return inRow ? dynamic_cast<ClipboardSwitcherViewListItemController*>(inRow->controller()) : nullptr;
}

ClipboardSwitcherViewListItemController* ClipboardSwitcherWindowController::singleSelectedViewController() const {
  return mForm.clipboardViewList ? ControllerOf(mForm.clipboardViewList->singleSelectedView()) : nullptr;
}

void ClipboardSwitcherWindowController::doActionOnItems(const std::vector<ViewListItem*>& inRows) {
  if (inRows.empty()) return;
  switch (mActionType) {
    case kCut: return handleCutCopyAction('x', inRows);
    case kCopy: return handleCutCopyAction('c', inRows);
    case kPaste: return doPasteClipboardForItems(inRows);
    default: return;
  }
}

void ClipboardSwitcherWindowController::doCutAction() { handleCutCopyAction('x', clipboardViewList()->selectedViews()); }

void ClipboardSwitcherWindowController::doCopyAction() { handleCutCopyAction('c', clipboardViewList()->selectedViews()); }

void ClipboardSwitcherWindowController::doPasteAction() { doPasteClipboardForItems(clipboardViewList()->selectedViews()); }

void ClipboardSwitcherWindowController::doDeleteAction() {
  handleDeleteClipboardForItems(clipboardViewList()->selectedViews());
}

void ClipboardSwitcherWindowController::doAddAction() { handleAddClipboard(); }

void ClipboardSwitcherWindowController::doSearchChangedAction() { reloadData(true); }

void ClipboardSwitcherWindowController::Schedule(StepTimer& ioTimer, double inDelay, std::function<void()> inStep) {
  ioTimer.next = std::move(inStep);
  if (!ioTimer.timer) {
    ioTimer.timer = std::make_unique<qvcf::RunLoopTimer>([&ioTimer] {
      // The step may schedule the next one on this same timer.
      std::function<void()> step = std::move(ioTimer.next);
      ioTimer.next = nullptr;
      if (step) qvcf::SafeCall("ClipboardSwitcher step", step);
    });
  }
  ioTimer.timer->Schedule(inDelay, 0);
}

void ClipboardSwitcherWindowController::doPasteClipboardForItems(const std::vector<ViewListItem*>& inRows) {
  if (inRows.empty()) return;
  PasteState state;
  state.close = mForm.closeOnActionButton->isChecked();
  if (state.close) OrderOut();
  state.views.assign(inRows.begin(), inRows.end());
  mPaste = state;
  delayedPasteClipboardForItems();
}

void ClipboardSwitcherWindowController::delayedPasteClipboardForItems() {
  if (!mPaste) return;
  PasteState& state = *mPaste;
  if (state.index >= state.views.size()) return AfterPasteStep();
  ViewListItem* row = state.views[state.index];
  ClipboardSwitcherViewListItemController* controller =
      row && row->parentWidget() == mForm.clipboardViewList ? ControllerOf(row) : nullptr;
  CSClipboardDataSet* dataSet = controller ? controller->csclipboardDataSet() : nullptr;
  // The application may not have fetched the clipboard of the last paste yet: changing it now
  // would hand it this row's contents instead. It gets a little longer, then the paste goes on.
  if (dataSet && state.index > 0 && GetClipboardServedCount() == state.servedCount &&
      state.waitedForServe < kServedWait) {
    state.waitedForServe += kServedCheck;
    Schedule(mPasteTimer, kServedCheck, [this] { delayedPasteClipboardForItems(); });
    return;
  }
  ++state.index;
  if (!dataSet) return AfterPasteStep();
  state.waitedForServe = 0;
  SetCurrentClipboard(*dataSet);
  state.servedCount = GetClipboardServedCount();
  simulateEditKey('v', [this](bool) { AfterPasteStep(); });
}

void ClipboardSwitcherWindowController::AfterPasteStep() {
  if (!mPaste) return;
  if (mPaste->index < mPaste->views.size()) {
    Schedule(mPasteTimer, GetClipboardDelay(), [this] { delayedPasteClipboardForItems(); });
    return;
  }
  const bool close = mPaste->close;
  mPaste.reset();
  if (close) Close();
}

void ClipboardSwitcherWindowController::simulateEditKey(UniChar inCharacter, std::function<void(bool)> inDone) {
  const std::weak_ptr<bool> alive = mAlive;
  XRunningApplicationsList::ActivateFrontProcessThen([alive, inCharacter, inDone = std::move(inDone)](bool inActive) {
    if (alive.expired()) return;
    if (!inActive) {
      XLog("always", CFSTR("Clipboard switcher: the front application did not become active; %C not posted"),
           inCharacter);
      inDone(false);
      return;
    }
    const UInt16 keyCode = SystemDefinedKeys::GetKeyCodeFromUniChar(inCharacter);
    SimulateKeystroke(kEditingShortcutModifiers, keyCode, false);
    inDone(true);
  });
}

bool ClipboardSwitcherWindowController::IsOrderedOut() const { return mOpen && mWindow && mWindow->isHidden(); }

void ClipboardSwitcherWindowController::OrderOut() {
  if (mWindow) mWindow->hide();
}

void ClipboardSwitcherWindowController::OrderFront() {
  if (mWindow) qvviews::OpenBackgroundFloatingPanel(mWindow.get());
}

void ClipboardSwitcherWindowController::Close() {
  if (!mOpen) return;
  windowWillClose();
}

bool ClipboardSwitcherWindowController::eventFilter(QObject* inWatched, QEvent* inEvent) {
  if (inWatched == mWindow.get() && inEvent->type() == QEvent::Close && mOpen) {
    // The window goes with its controller.
    inEvent->ignore();
    windowWillClose();
    return true;
  }
  return QObject::eventFilter(inWatched, inEvent);
}

void ClipboardSwitcherWindowController::windowWillClose() {
  mOpen = false;
  RemoveNSNotificationObserver(this);
  if (mForm.clipboardViewList) mForm.clipboardViewList->setDelegate(nullptr);
  ZXPreferences::SetBool(WindowPref(mWindowKey, "KeepOpen"), !mForm.closeOnActionButton->isChecked());
  const QRect frame = mWindow->geometry();
  CFContainer<CFStringRef> text(CFStringCreateWithQString(
      QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
  ZXPreferences::SetString(WindowPref(mWindowKey, "WindowPosition"), text.Get());
  mPaste.reset();
  if (mPasteTimer.timer) mPasteTimer.timer->Cancel();
  mWindow->hide();
  // The next switcher may open at once; this one goes once the event loop is back.
  if (mOnlyOne && *mOnlyOne == this) *mOnlyOne = nullptr;
  deleteLater();
}

void ClipboardSwitcherWindowController::ViewListDidSetSelection(ViewList*) { setEnables(); }

std::optional<bool> ClipboardSwitcherWindowController::ViewListCanDeleteSelection(ViewList* inList) {
  return inList && inList->countOfSelectedViews() > 0;
}

void ClipboardSwitcherWindowController::ViewListDeleteSelection(ViewList* inList) {
  if (inList) handleDeleteClipboardForItems(inList->selectedViews());
}

bool ClipboardSwitcherWindowController::ViewListDidKeyDown(ViewList* inList, const QKeyEvent& inEvent) {
  switch (ViewList::CharacterIgnoringModifiers(inEvent)) {
    case 27:
      Close();
      return true;
    case 13:
    case 10:
    case 3: {
      const std::vector<ViewListItem*> rows = inList->selectedViews();
      if (rows.empty()) return false;
      doActionOnItems(rows);
      return true;
    }
    default:
      return false;
  }
}

void ClipboardSwitcherWindowController::handleAddClipboard() { XAssert( false ); }

void ClipboardSwitcherWindowController::handleCutCopyAction(UniChar, const std::vector<ViewListItem*>&) {
  XAssert( false );
}

void ClipboardSwitcherWindowController::handleDeleteClipboardForItems(const std::vector<ViewListItem*>&) {
  XAssert( false );
}

void ClipboardSwitcherWindowController::reloadData(bool) { XAssert( false ); }
