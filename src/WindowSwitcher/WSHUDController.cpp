#include "WindowSwitcher/WSHUDController.h"

#include <QLoggingCategory>
#include <QMenu>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>

#include "Accessibility/AXUIElement.h"
#include "Actions/AWindowSwitcher.h"
#include "CFMethods/CFFunctions.h"
#include "CFMethods/XAssert.h"
#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/CallBarrier.h"
#include "ProgramSwitcher/PSContextualMenu.h"
#include "ProgramSwitcher/PSCurrentDisplayArea.h"
#include "ProgramSwitcher/PSPlacement.h"
#include "Utility/ApplicationIconCache.h"
#include "Views/CocoaGeometry.h"
#include "Views/CoverFlowView.h"
#include "Views/HUDContent.h"
#include "Views/HUDPanelBackground.h"
#include "Views/IconArrayVerticalView.h"
#include "Views/PrimaryScreenFrame.h"
#include "WindowSwitcher/WSContextualMenu.h"
#include "WindowSwitcher/WSOpenSwitchers.h"
#include "WindowSwitcher/WSViewDataSource.h"
#include "WindowSwitcher/WSWindowSelection.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XRunningApplicationsList.h"
#include "desktop/Desktop.h"

Q_LOGGING_CATEGORY(lcWindowSwitcher, "qv.windowswitcher")

namespace {

constexpr UInt32 kTrippedModifierMask = 0x1B00;
constexpr UInt32 kShiftModifier = 0x0200;
// The chrome around the window list: the title above, the strip under it, a margin elsewhere.
constexpr int kChromeMargin = 20;
constexpr int kChromeTitle = 36;
constexpr int kStripGap = 8;

QString LocalizedOrEmpty(const char* inKey) {
  const QString text = PSLocalizedString(inKey);
  return text == QLatin1String(inKey) ? QString() : text;
}

}  // namespace

WSHUDController::WSHUDController()
    : mDrawing(std::make_unique<HUDDrawing>()), mSource(std::make_unique<WSViewDataSource>(*this)) {
  // Everything that reads a file or builds a widget happens here, at engine start, never on the
  // way from the hot key to the first frame.
  mNoWindowsMessage = LocalizedOrEmpty("wsWindowSwitchNoWindowsString");
  mNoAccessibilityMessage = LocalizedOrEmpty("wsWindowSwitchNoAXAString");
  mPanel = std::make_unique<HUDPanel>(this);
  QString title = LocalizedOrEmpty("wsWindowSwitcherTitle");
  mPanel->setWindowTitle(title.isEmpty() ? QStringLiteral("Quorvane") : title.replace(QLatin1String("%@"), QLatin1String("Quorvane")));
  mPanel->SetCloseOnResignKey(true);
  const HUDPanelBackground background =
      FillHUDPanelWithBackground(*mPanel, this, QMargins(kChromeMargin, kChromeTitle, kChromeMargin, kChromeMargin));
  mBackground = background.view;
  QVBoxLayout* inner = background.inner;
  inner->setSpacing(kStripGap);
  mApplicationsCoverFlow = new CoverFlowView(mBackground);
  mApplicationsCoverFlow->setItemSize(QSizeF(kCoverFlowItemSize, kCoverFlowItemSize));
  mApplicationsCoverFlow->setShowsLabels(true);
  mApplicationsCoverFlow->setShowsScrollbar(true);
  mApplicationsCoverFlow->setFixedHeight(int(mApplicationsCoverFlow->requiredHeightForItemHeight(kCoverFlowItemSize)));
  mApplicationsCoverFlow->setContent(mSource.get());
  mApplicationsCoverFlow->SetSelectionChangedAction([this] { coverFlowSelectionChanged(); });
  mApplicationsCoverFlow->SetActivationAction([this] { CommitChangesAndClose(); });
  mApplicationsCoverFlow->SetKeyEquivalentAction([this](QKeyEvent* inEvent) { return mSource->performKeyEquivalent(inEvent); });
  inner->addWidget(mApplicationsCoverFlow);
  auto* list = new IconArrayVerticalView(mBackground);
  mWindowArrayView = list;
  mWindowArrayView->setController(mSource.get());
  inner->addWidget(mWindowArrayView, 1);
  mPanel->resize(int(kPanelWidth), 400);
}

WSHUDController::~WSHUDController() {
  mGrab.End();
  mWindowArrayView->setController(nullptr);
  mApplicationsCoverFlow->setContent(nullptr);
  if (mBackground) mBackground->setController(nullptr);
  mPanel->SetController(nullptr);
}

void WSHUDController::SetupWithUID(CFUUIDRef inUID, const AWindowSwitcher& inAction, UInt32 inModifiers) {
  mUID.Adopt(static_cast<CFUUIDRef>(CFRetain(inUID)));
  mSortAlphabetically = inAction.GetSortAlphabetically();
  mSwitcherUnderMouse = inAction.GetSwitcherUnderMouse();
  mTrippedModifiers = inModifiers & kTrippedModifierMask;
  mDrawing = std::make_unique<HUDDrawing>(inAction.GetColor());
  mEmptyMessage = AXAPIEnabled() ? mNoWindowsMessage : mNoAccessibilityMessage;
  mWindowList.reset();
  mSelectionIndex = 0;
  mActivated = false;
  mOpen = true;
  mShown = false;

  mCurrentApplication = std::make_unique<XAXApplicationElement>();
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  mActiveBefore = desktop ? desktop->GetWindowList().ActiveWindow() : qvdesktop::kNoWindow;
  ScanRunningApplications();
  RebuildSwitcherWindow();
  SetupWindowLocation();
  mWindowArrayView->setIconSize(16);
  mWindowArrayView->setEnableMouseRollober(inAction.GetMouseRollover());
  PlaceWindow();
  QStringList names;
  for (CFIndex i = 0; i < Count(); ++i) names << nameAtIndex(i);
  CFCS shown(CFStringCreateWithQString(names.join(QStringLiteral(", "))));
  CFCS selected(CFStringCreateWithQString(IsValidIndex(mSelectionIndex) ? nameAtIndex(mSelectionIndex) : QString()));
  XLog("WindowSwitcher", CFSTR("Window switcher shows %@; selected %@"), shown.Get(), selected.Get());
  mPanel->MakeKeyAndOrderFront();
  mShown = true;
  mTookFocus = ForceKey();
  // The user may have let go already (a quick tap): the grab then reports the modifiers up from
  // the event loop, and the HUD commits to the selection.
  GrabKeyboard();
}

void WSHUDController::ScanRunningApplications() {
  mRunningApplications.Refresh(false);
  mRunningApplications.SortByName();
  mApplicationNames.clear();
  mApplicationImages.clear();
  int current = 0;
  for (CFIndex i = 0; i < mRunningApplications.GetCount();) {
    const ProcessSerialNumber psn = mRunningApplications[i];
    // A process that ends meanwhile is dropped from the strip, with the barrier's log line.
    const bool ok = qvcf::SafeCall("mRunningApplications scan", [&] {
      XAXApplicationElement application(psn);
      CFCS name(application.CopyTitle());
      // The icons the program switcher shows, from the same cache: made once at the size drawn.
      XApplicationIdentifier identifier;
      XRunningApplicationsList::MakeApplicationIdentifier(XRunningApplicationsList::kMustExist, psn, identifier);
      QIcon image(ApplicationIconPixmap(identifier, int(kCoverFlowItemSize)));
      mApplicationNames.push_back(QStringFromCFString(name.Get()));
      mApplicationImages.push_back(std::move(image));
      if (application.IsEqual(*mCurrentApplication)) current = int(i);
    });
    if (ok)
      ++i;
    else
      mRunningApplications.Remove(i);  // the process that moved into its place comes next
  }
  mApplicationsCoverFlow->ReloadContent();
  mApplicationsCoverFlow->setSelectionIndex(current);
}

void WSHUDController::TriggerFired() {
  if (IsClosing()) return;
  mWindowArrayView->AdvanceSelection();
}

void WSHUDController::RebuildSwitcherWindow() {
  if (IsClosing() || !mCurrentApplication) return;
  RebuildWindowList(*mCurrentApplication);
  PlaceWindow();
  mWindowArrayView->update();
}

void WSHUDController::RebuildWindowList(const XAXApplicationElement& inApplication) {
  std::unique_ptr<XAXWindowElement> selectedBefore;
  if (mWindowList && IsValidIndex(mSelectionIndex))
    selectedBefore = std::make_unique<XAXWindowElement>(mWindowList->GetWindowElement(mSelectionIndex));
  mWindowList.reset();
  mWindowList = std::make_unique<WSWindowList>(inApplication);
  std::unique_ptr<XAXWindowElement> first, second;
  if (mWindowList->GetCount() > 0) first = std::make_unique<XAXWindowElement>(mWindowList->GetWindowElement(0));
  if (mWindowList->GetCount() > 1) second = std::make_unique<XAXWindowElement>(mWindowList->GetWindowElement(1));
  if (mSortAlphabetically) mWindowList->SortByTitle();
  mSelectionIndex = WSSelectionAfterRebuild(*mWindowList, selectedBefore.get(), first.get(), second.get());
  mWindowArrayView->Rebuilt();
  mWindowArrayView->update();
}

void WSHUDController::MoveApplication(int inDelta) {
  if (mRunningApplications.GetCount() == 0) return;
  const int index = std::clamp(mApplicationsCoverFlow->selectionIndex() + inDelta, 0,
                               int(mRunningApplications.GetCount()) - 1);
  MoveToApplication(index);
}

void WSHUDController::MoveToApplication(int inIndex) {
  if (mRunningApplications.GetCount() == 0 || IsClosing()) return;
  XAXApplicationElement application(mRunningApplications[inIndex]);
  if (mCurrentApplication && application.IsEqual(*mCurrentApplication)) return;
  // The marks made in the application being left are applied now.
  JustCommitChanges();
  mCurrentApplication = std::make_unique<XAXApplicationElement>(application);
  if (mApplicationsCoverFlow->selectionIndex() != inIndex) mApplicationsCoverFlow->setSelectionIndex(inIndex);
  mWindowList.reset();  // a fresh list starts on the window behind the front window
  RebuildSwitcherWindow();
}

int WSHUDController::ApplicationSelectionIndex() const { return mApplicationsCoverFlow->selectionIndex(); }

QString WSHUDController::ApplicationNameAtIndex(int inIndex) const {
  return inIndex >= 0 && inIndex < ApplicationCount() ? mApplicationNames[size_t(inIndex)] : QString();
}

QIcon WSHUDController::ApplicationImageAtIndex(int inIndex) const {
  return inIndex >= 0 && inIndex < int(mApplicationImages.size()) ? mApplicationImages[size_t(inIndex)] : QIcon();
}

void WSHUDController::SetupWindowLocation() {
  const std::optional<PSDisplayArea> area = PSCurrentDisplayArea(mSwitcherUnderMouse);
  if (!area) return;
  mDisplayAvailableRect = area->available;
  mDisplayCenter = area->center;
  if (!mSwitcherUnderMouse) mDisplayCenter.x = mDisplayAvailableRect.origin.x + mDisplayAvailableRect.size.width / 2;
}

void WSHUDController::PlaceWindow() {
  const double width = kPanelWidth;
  const double chromeWidth = 2 * kChromeMargin;
  const double chromeHeight = kChromeTitle + kChromeMargin + kStripGap + mApplicationsCoverFlow->height();
  const QSizeF available(width - chromeWidth, mDisplayAvailableRect.size.height - kTopInset - chromeHeight);
  const QSizeF desired = mWindowArrayView->GetDesiredSizeForAvailableSize(available);
  const double height = desired.height() + chromeHeight;
  const CGRect& a = mDisplayAvailableRect;
  double x = mDisplayCenter.x - width / 2;
  x = std::min(x, a.origin.x + a.size.width - width);
  x = std::max(x, a.origin.x);
  const double y = a.origin.y + a.size.height - kTopInset - height;
  mPanel->setGeometry(
      qvviews::RootRectFromCocoa(CGRectMake(x, y, width, height), qvviews::PrimaryScreenFrame()).toAlignedRect());
}

bool WSHUDController::GrabKeyboard() {
  mGrab.OnKeyDown([this](const qvdesktop::KeyEvent& inEvent) { HandleGrabbedKey(inEvent); });
  mGrab.OnModifiersChanged([this](uint32_t inModifiers) { FlagsChanged(inModifiers); });
  // The time of the hot key's press does not reach the actions yet: the grab is taken as of now.
  const qvdesktop::GrabStatus status = mGrab.Begin(qvdesktop::WindowId(mPanel->winId()), 0, mTrippedModifiers);
  if (status == qvdesktop::GrabStatus::Ok) return true;
  qCWarning(lcWindowSwitcher).noquote() << QString::fromStdString(qvdesktop::HudKeyboardGrab::DescribeFailure(status));
  mPanel->CloseWindowNow();
  return false;
}

void WSHUDController::HandleGrabbedKey(const qvdesktop::KeyEvent& inEvent) {
  PSKeyPress key;
  // Control is held: what the key types with it is a control character, so the key is read
  // by what it types ignoring the modifiers.
  key.character = PSCharacterOfKey(inEvent.macKey, inEvent.characterIgnoringModifiers);
  key.repeat = inEvent.repeat;
  key.shift = (inEvent.modifiers & kShiftModifier) != 0;
  PerformKeyEquivalent(key);
}

bool WSHUDController::PerformKeyEquivalent(const PSKeyPress& inKey) {
  if (IsClosing() || inKey.character == 0) return true;
  CarryOut(WSCommandForKey(inKey), inKey.character);
  return true;
}

void WSHUDController::CarryOut(WSKeyCommand inCommand, UniChar inCharacter) {
  switch (inCommand) {
    case WSKeyCommand::None: break;
    case WSKeyCommand::CloseNow: mPanel->CloseWindowNow(); break;
    case WSKeyCommand::Advance: mWindowArrayView->AdvanceSelection(); break;
    case WSKeyCommand::Retreat: mWindowArrayView->RetreatSelection(); break;
    case WSKeyCommand::MoveDown: mWindowArrayView->MoveSelectionDown(); break;
    case WSKeyCommand::MoveUp: mWindowArrayView->MoveSelectionUp(); break;
    case WSKeyCommand::NextApplication: MoveToNextApplication(); break;
    case WSKeyCommand::PreviousApplication: MoveToPreviousApplication(); break;
    case WSKeyCommand::Commit: CommitChangesAndClose(); break;
    case WSKeyCommand::ToggleClose: MarkSelectionToClose(); break;
    case WSKeyCommand::ToggleMinimize: MarkSelectionToMinimize(); break;
    case WSKeyCommand::SelectCurrent: SelectCurrent(); break;
    case WSKeyCommand::SelectDigit:
      if (CFIndex(inCharacter - '1') < Count()) setSelectionIndex(inCharacter - '1');
      break;
  }
}

void WSHUDController::FlagsChanged(UInt32 inCarbonModifiers) {
  if (IsClosing() || mTrippedModifiers == 0) return;
  const UInt32 modifiers = inCarbonModifiers & kTrippedModifierMask;
  if (modifiers == mTrippedModifiers) return;
  if (modifiers == (mTrippedModifiers | kShiftModifier)) {
    mWindowArrayView->RetreatSelection();
    return;
  }
  CommitChangesAndClose();
}

void WSHUDController::setSelectionIndex(CFIndex inIndex) {
  mSelectionIndex = inIndex;
  mWindowArrayView->update();
}

bool WSHUDController::IsValidIndex(CFIndex inIndex) const { return mWindowList && 0 <= inIndex && inIndex < mWindowList->GetCount(); }

QString WSHUDController::nameAtIndex(CFIndex inIndex) const {
  XAssert( 0 <= inIndex && inIndex < Count() );
  return IsValidIndex(inIndex) ? mWindowList->GetName(inIndex) : QString();
}

XIcon WSHUDController::iconAtIndex(CFIndex inIndex) const {
  XAssert( 0 <= inIndex && inIndex < Count() );
  return IsValidIndex(inIndex) ? mWindowList->GetIcon(inIndex) : XIcon();
}

bool WSHUDController::closeAtIndex(CFIndex inIndex) const {
  XAssert( 0 <= inIndex && inIndex < Count() );
  return IsValidIndex(inIndex) && mWindowList->GetCloseMark(inIndex);
}

bool WSHUDController::disabledAtIndex(CFIndex inIndex) const {
  XAssert( 0 <= inIndex && inIndex < Count() );
  return IsValidIndex(inIndex) && mWindowList->GetMinimizeMark(inIndex);
}

bool WSHUDController::minimizeAtIndex(CFIndex inIndex) const {
  XAssert( 0 <= inIndex && inIndex < Count() );
  return IsValidIndex(inIndex) &&
         mWindowList->GetMinimizeMark(inIndex) != mWindowList->GetWindowElement(inIndex).IsMinimized();
}

void WSHUDController::SelectCurrent() {
  for (CFIndex i = 0; i < Count(); ++i) {
    if (mWindowList->IsMainWindow(i)) {
      setSelectionIndex(i);
      return;
    }
  }
}

void WSHUDController::MarkSelectionToClose() {
  if (IsClosing() || !IsValidIndex(mSelectionIndex)) return;
  mWindowList->SetCloseMark(mSelectionIndex, !mWindowList->GetCloseMark(mSelectionIndex));
  mWindowArrayView->update();
}

void WSHUDController::MarkSelectionToMinimize() {
  if (IsClosing() || !IsValidIndex(mSelectionIndex)) return;
  mWindowList->SetMinimizeMark(mSelectionIndex, !mWindowList->GetMinimizeMark(mSelectionIndex));
  mWindowArrayView->update();
}

QMenu* WSHUDController::PrepareContextualMenu() {
  if (IsClosing()) return nullptr;
  if (!mContextualMenu)
    mContextualMenu = std::make_unique<WSContextualMenu>([this] { popupClose(); }, [this] { popupMinimize(); });
  mContextualMenu->mTitleMenuItem->setText(IsValidIndex(mSelectionIndex) ? nameAtIndex(mSelectionIndex) : QString());
  return &mContextualMenu->Menu();
}

void WSHUDController::OpenContextualMenu(const QPoint& inGlobalPosition) {
  QMenu* menu = PrepareContextualMenu();
  if (!menu) return;
  menu->popup(inGlobalPosition);
  mWindowArrayView->update();
}

void WSHUDController::JustCommitChanges() {
  if (!mWindowList) return;
  qvcf::SafeCall("JustCommitChanges Exception", [&] {
    for (CFIndex i = 0; i < mWindowList->GetCount(); ++i) mWindowList->CommitEntry(i);
  });
}

void WSHUDController::CommitChangesAndClose() {
  // Every way in (release of the modifiers, Return, a click, a double click) may come again
  // while the panel fades; only the first commits.
  if (IsClosing()) return;
  mPanel->StartClosingWindow();
  bool activated = false;
  if (mWindowList && mWindowList->GetCount() > 0) {
    qvcf::SafeCall("CommitChangesAndClose Exception", [&] {
      const CFIndex s = IsValidIndex(mSelectionIndex) ? mSelectionIndex : 0;
      const bool closing = mWindowList->GetCloseMark(s);
      if (mWindowList->GetWindowElement(s).IsMinimized()) {
        // Activating the window restores it; a window about to close is restored first.
        mWindowList->SetMinimizeMark(s, closing ? false : true);
      }
      mPanel->SetCloseFade();
      if (!closing) {
        mWindowList->MakeMainWindow(s);
        activated = true;
      }
      for (CFIndex i = 0; i < mWindowList->GetCount(); ++i) {
        mPanel->SetCloseFade();
        mWindowList->CommitEntry(i);
      }
    });
  }
  mPanel->SetCloseFade();
  // The activation of the selected window brings its application forward with it. When the
  // selected window is closing, the application comes forward with the first of its listed
  // windows that stays open and in view, so that no activation lands on a window that is going;
  // with none such, with its own front window.
  if (!activated && mWindowList) {
    qvcf::SafeCall("CommitChangesAndClose()", [&] {
      for (CFIndex i = 0; i < mWindowList->GetCount() && !activated; ++i) {
        if (mWindowList->GetCloseMark(i) || mWindowList->GetMinimizeMark(i)) continue;
        mWindowList->MakeMainWindow(i);
        activated = true;
      }
    });
  }
  if (!activated && mCurrentApplication) mCurrentApplication->SetFrontmost();
  mActivated = true;
  mPanel->CloseWindow();
}

void WSHUDController::windowWillClose() {
  if (!mOpen) return;
  mOpen = false;
  mGrab.End();
  if (mContextualMenu) mContextualMenu->Menu().close();
  const bool restoreFocus = mTookFocus && !mActivated;
  mTookFocus = false;
  mWindowList.reset();
  WSForgetOpenSwitcher(*this);
  if (!restoreFocus) return;
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (desktop && mActiveBefore != qvdesktop::kNoWindow && desktop->GetWindowList().Window(mActiveBefore)) {
    // Only when the focus has really moved: asking again for the active window would still
    // raise it above the application's other windows.
    if (desktop->GetWindowList().ActiveWindow() != mActiveBefore)
      desktop->GetWindowActions().Activate(mActiveBefore, 1.0, [](bool) {});
    return;
  }
  XRunningApplicationsList::ActivateFrontProcess();
}
