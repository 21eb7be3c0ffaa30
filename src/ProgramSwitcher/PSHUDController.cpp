#include "ProgramSwitcher/PSHUDController.h"

#include <QAction>
#include <QLoggingCategory>
#include <QMenu>
#include <QStringList>
#include <QVBoxLayout>

#include "Actions/AProgramSwitcher.h"
#include "CFMethods/CFFunctions.h"
#include "CFMethods/XAssert.h"
#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/CallBarrier.h"
#include "Defines/ZXPreferenceKeys.h"
#include "ProgramSwitcher/PSCurrentDisplayArea.h"
#include "ProgramSwitcher/PSExcludedApplications.h"
#include "ProgramSwitcher/PSOpenSwitchers.h"
#include "ProgramSwitcher/PSPlacement.h"
#include "ProgramSwitcher/PSSwitcherApplicationList.h"
#include "ProgramSwitcher/PSViewDataSource.h"
#include "Utility/ApplicationCollection.h"
#include "Utility/ApplicationIconCache.h"
#include "Views/CocoaGeometry.h"
#include "Views/CoverFlowView.h"
#include "Views/HUDContent.h"
#include "Views/HUDPanelBackground.h"
#include "Views/IconArrayHorizontalView.h"
#include "Views/IconArrayIconGridView.h"
#include "Views/IconArrayVerticalView.h"
#include "Views/PrimaryScreenFrame.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/ZXPreferences.h"
#include "desktop/Desktop.h"
#include "desktop/MacKeyCodes.h"

Q_LOGGING_CATEGORY(lcProgramSwitcher, "qv.programswitcher")

namespace {

// The modifiers that count for the tripped modifiers: command, shift, option and control.
constexpr UInt32 kTrippedModifierMask = 0x1B00;
constexpr UInt32 kShiftModifier = 0x0200;
// The area the panel's chrome takes around the view: the title above, a margin elsewhere.
constexpr int kChromeMargin = 20;
constexpr int kChromeTitle = 36;

class FrontAppChangedBridge : public HandleFrontAppChangedReceiver {
 public:
  explicit FrontAppChangedBridge(PSHUDController& inController) : mController(inController) {}
  void HandleFrontAppChanged(const ProcessSerialNumber&, const ProcessSerialNumber&) override {
    mController.RebuildSwitcherWindow();
  }

 private:
  PSHUDController& mController;
};

}  // namespace

PSHUDController::PSHUDController()
    : mDrawing(std::make_unique<HUDDrawing>()), mSource(std::make_unique<PSViewDataSource>(*this)) {
  // Everything that reads a file or builds a widget happens here, at engine start, never on the
  // way from the hot key to the first frame.
  mEmptyMessage = QStringFromCFString(CFCS(CopyLocalizedString(CFSTR("psProgramSwitchNoProgramsString"))).Get());
  if (mEmptyMessage == QLatin1String("psProgramSwitchNoProgramsString")) mEmptyMessage.clear();
  mPanel = std::make_unique<HUDPanel>(this);
  mPanel->setWindowTitle(QStringLiteral("Quorvane"));
  mPanel->SetCloseOnResignKey(true);
  const HUDPanelBackground background =
      FillHUDPanelWithBackground(*mPanel, this, QMargins(kChromeMargin, kChromeTitle, kChromeMargin, kChromeMargin));
  mBackground = background.view;
  QVBoxLayout* inner = background.inner;
  // The four views in one place; set-up shows the one the action asks for.
  auto* vertical = new IconArrayVerticalView(mBackground);
  auto* horizontal = new IconArrayHorizontalView(mBackground);
  auto* grid = new IconArrayIconGridView(mBackground);
  mVerticalView = vertical;
  mHorizontalView = horizontal;
  mIconGridView = grid;
  for (IconArrayBase* view : {mVerticalView, mHorizontalView, mIconGridView}) {
    view->setController(mSource.get());
    view->hide();
    inner->addWidget(view);
  }
  mCoverFlowView = new CoverFlowView(mBackground);
  mCoverFlowView->setContent(mSource.get());
  mCoverFlowView->setItemSize(QSizeF(PSDisplayViewAdapter::kCoverFlowItemHeight, PSDisplayViewAdapter::kCoverFlowItemHeight));
  mCoverFlowView->setShowsLabels(true);
  mCoverFlowView->setShowsScrollbar(true);
  mCoverFlowView->SetActivationAction([this] { CommitChangesAndClose(); });
  mCoverFlowView->SetContextualMenuAction([this](const QMouseEvent& inEvent) { mSource->openContextualMenu(inEvent); });
  mCoverFlowView->SetKeyEquivalentAction([this](QKeyEvent* inEvent) { return mSource->performKeyEquivalent(inEvent); });
  mCoverFlowView->hide();
  inner->addWidget(mCoverFlowView);
  mContent = std::make_unique<PSDisplayViewAdapter>(*mIconGridView);
}

PSHUDController::~PSHUDController() {
  mGrab.End();
  mFrontAppChangedReceiver.reset();
  for (IconArrayBase* view : {mVerticalView, mHorizontalView, mIconGridView}) view->setController(nullptr);
  mCoverFlowView->setContent(nullptr);
  if (mBackground) mBackground->setController(nullptr);
  mPanel->SetController(nullptr);
}

int PSHUDController::IconSize() const {
  const int size = mProgramSwitcherActionCopy ? mProgramSwitcherActionCopy->GetIconSize() : 0;
  return std::clamp(size, kMinimumHUDIconSize, kMaximumHUDIconSize);
}

void PSHUDController::SetupWithUID(CFUUIDRef inUID, const AProgramSwitcher& inAction, UInt32 inModifiers) {
  mUID.Adopt(static_cast<CFUUIDRef>(CFRetain(inUID)));
  mProgramSwitcherActionCopy.reset(static_cast<AProgramSwitcher*>(inAction.Clone()));
  mTrippedModifiers = inModifiers & kTrippedModifierMask;
  mShowLaunchableState = ZXPreferences::GetBool(kPref_ProgramSwitcherShowLaunchable, kDefault_ProgramSwitcherShowLaunchable);
  mShowRecentState = ZXPreferences::GetBool(kPref_ProgramSwitcherShowRecent, kDefault_ProgramSwitcherShowRecent);
  mShowExcludedState = ZXPreferences::GetBool(kPref_ProgramSwitcherShowExcluded, kDefault_ProgramSwitcherShowExcluded);
  mAppList.reset();
  mDrawing = std::make_unique<HUDDrawing>(inAction.GetColor());
  mTypeAhead.Clear();
  mActivatedOrLaunched = false;
  mOpen = true;
  mShown = false;

  ChooseView(inAction.GetWindowType());
  SetupWindowLocation();
  if (IconArrayBase* iconArray = mContent->iconarray()) {
    iconArray->setIconSize(float(IconSize()));
    iconArray->setEnableMouseRollober(inAction.GetMouseRollover());
  }
  RebuildSwitcherWindow();
  mFrontAppChangedReceiver = std::make_unique<FrontAppChangedBridge>(*this);
  LogShownList();
  mPanel->MakeKeyAndOrderFront();
  mShown = true;
  mTookFocus = ForceKey();
  // The user may have let go already (a quick tap): the grab then reports the modifiers up from
  // the event loop, and the HUD commits to the selection, the application active before.
  GrabKeyboard();
}

bool PSHUDController::GrabKeyboard() {
  mGrab.OnKeyDown([this](const qvdesktop::KeyEvent& inEvent) { HandleGrabbedKey(inEvent); });
  mGrab.OnModifiersChanged([this](uint32_t inModifiers) { FlagsChanged(inModifiers); });
  // The time of the hot key's press does not reach the actions yet: the grab is taken as of now.
  const qvdesktop::GrabStatus status =
      mGrab.Begin(qvdesktop::WindowId(mPanel->winId()), 0, mTrippedModifiers);
  if (status == qvdesktop::GrabStatus::Ok) return true;
  // A HUD that cannot have the keyboard would never see its modifiers released.
  qCWarning(lcProgramSwitcher).noquote() << QString::fromStdString(qvdesktop::HudKeyboardGrab::DescribeFailure(status));
  mPanel->CloseWindowNow();
  return false;
}

void PSHUDController::HandleGrabbedKey(const qvdesktop::KeyEvent& inEvent) {
  PSKeyPress key;
  // The keys are read ignoring the modifiers held: with Control held, M is M, not a carriage
  // return.
  const char32_t typed = inEvent.characterIgnoringModifiers ? inEvent.characterIgnoringModifiers : inEvent.character;
  key.character = PSCharacterOfKey(inEvent.macKey, typed);
  key.repeat = inEvent.repeat;
  key.shift = (inEvent.modifiers & kShiftModifier) != 0;
  PerformKeyEquivalent(key);
}

void PSHUDController::TriggerFired() {
  if (IsClosing()) return;
  mContent->AdvanceSelection();
  mTypeAhead.Clear();
}

void PSHUDController::RebuildSwitcherWindow() {
  if (IsClosing()) return;
  RebuildApplicationList();
  PlaceWindow();
  mContent->SetNeedsDisplay();
}

void PSHUDController::LogShownList() {
  QStringList names;
  for (CFIndex i = 0; i < Count(); ++i) names << nameAtIndex(i);
  CFCS shown(CFStringCreateWithQString(names.join(QStringLiteral(", "))));
  CFCS selected(CFStringCreateWithQString(nameAtIndex(SelectionIndex())));
  XLog("ProgramSwitcher", CFSTR("Program switcher shows %@; selected %@"), shown.Get(), selected.Get());
}

void PSHUDController::ChooseView(SInt32 inWindowType) {
  switch (inWindowType) {
    case AProgramSwitcher::VerticalList: mContent = std::make_unique<PSDisplayViewAdapter>(*mVerticalView); break;
    case AProgramSwitcher::HorizontalIcons: mContent = std::make_unique<PSDisplayViewAdapter>(*mHorizontalView); break;
    case AProgramSwitcher::IconGrid: mContent = std::make_unique<PSDisplayViewAdapter>(*mIconGridView); break;
    case AProgramSwitcher::CoverFlow: mContent = std::make_unique<PSDisplayViewAdapter>(*mCoverFlowView); break;
    default:
      XAssert(false);
      mContent = std::make_unique<PSDisplayViewAdapter>(*mIconGridView);
      break;
  }
  QWidget* chosen = mContent->view();
  for (QWidget* view : std::initializer_list<QWidget*>{mVerticalView, mHorizontalView, mIconGridView, mCoverFlowView})
    view->setVisible(view == chosen);
  mPanel->setFocusProxy(chosen);
}

void PSHUDController::RebuildApplicationList() {
  mLastForceQuitIndex = -1;
  std::optional<XApplicationIdentifier> previous;
  if (mAppList && mAppList->GetCount() > 0) previous = mAppList->GetApplication(SelectionIndex());
  mAppList.reset();

  const AProgramSwitcher& action = *mProgramSwitcherActionCopy;
  XApplicationList additional;
  const XApplicationList* additionalList = nullptr;
  if (mShowRecentState) {
    const XApplicationList none;
    CopyAllApplications(8, additional, mShowLaunchableState ? action.GetIncludedApplications() : none, none);
    additionalList = &additional;
  } else if (mShowLaunchableState) {
    additionalList = &action.GetIncludedApplications();
  }
  const XApplicationList* excluded = mShowExcludedState ? nullptr : GetExcludedApplications();
  const SInt32 order = action.GetSortOrder();

  // A process that ends while the list is made may throw anything; the HUD then lists what it
  // can rather than taking the engine down.
  qvcf::SafeCall("PSSwitcherApplicationList()", [&] {
    mAppList = std::make_unique<PSSwitcherApplicationList>(&order, additionalList, excluded);
  });
  if (!mAppList || mAppList->GetCount() == 0)
    mAppList = std::make_unique<PSSwitcherApplicationList>(XApplicationIdentifier::GetFinder());

  CFIndex selection = std::max<CFIndex>(0, mAppList->GetPreviousFrontIndex());
  if (previous) {
    for (CFIndex i = 0; i < mAppList->GetCount(); ++i) {
      if (mAppList->GetApplication(i) == *previous) {
        selection = i;
        break;
      }
    }
  }
  mContent->Rebuilt(selection);
}

void PSHUDController::SetupWindowLocation() {
  const std::optional<PSDisplayArea> area = PSCurrentDisplayArea(mProgramSwitcherActionCopy->GetSwitcherUnderMouse());
  if (!area) return;
  mDisplayAvailableRect = area->available;
  mDisplayCenter = area->center;
}

void PSHUDController::PlaceWindow() {
  const QSizeF chrome(2 * kChromeMargin, kChromeTitle + kChromeMargin);
  const QSizeF available(mDisplayAvailableRect.size.width - chrome.width(),
                         mDisplayAvailableRect.size.height - chrome.height());
  const QSizeF desired = mContent->GetDesiredSizeForAvailableSize(available);
  const CGRect frame = PSPanelFrame({mDisplayAvailableRect, mDisplayCenter},
                                    CGSize{desired.width() + chrome.width(), desired.height() + chrome.height()});
  mPanel->setGeometry(qvviews::RootRectFromCocoa(frame, qvviews::PrimaryScreenFrame()).toAlignedRect());
}

bool PSHUDController::PerformKeyEquivalent(const PSKeyPress& inKey) {
  if (IsClosing()) return true;
  if (inKey.character == 0) {
    mTypeAhead.Clear();
    ClearLastForceQuitIndex();
    return true;
  }
  const PSKeyCommand command = PSCommandForKey(inKey, mContent->isCoverFlow());
  CarryOut(command, inKey.character);
  if (command != PSKeyCommand::TypeAhead) mTypeAhead.Clear();
  if (command != PSKeyCommand::ForceQuit) ClearLastForceQuitIndex();
  return true;
}

void PSHUDController::CarryOut(PSKeyCommand inCommand, UniChar inCharacter) {
  switch (inCommand) {
    case PSKeyCommand::None: break;
    case PSKeyCommand::CloseNow: mPanel->CloseWindowNow(); break;
    case PSKeyCommand::Advance: mContent->AdvanceSelection(); break;
    case PSKeyCommand::Retreat: mContent->RetreatSelection(); break;
    case PSKeyCommand::MoveDown: mContent->MoveSelectionDown(); break;
    case PSKeyCommand::MoveRight: mContent->MoveSelectionRight(); break;
    case PSKeyCommand::MoveUp: mContent->MoveSelectionUp(); break;
    case PSKeyCommand::MoveLeft: mContent->MoveSelectionLeft(); break;
    case PSKeyCommand::Commit: CommitChangesAndClose(); break;
    case PSKeyCommand::ToggleQuit: MarkSelectionToQuit(false); break;
    case PSKeyCommand::ToggleLaunch: MarkSelectionToLaunch(false); break;
    case PSKeyCommand::DisplaySelection: DisplaySelection(); break;
    case PSKeyCommand::ToggleShowHide: MarkSelectionToShowHide(); break;
    case PSKeyCommand::ToggleShowLaunchable: ToggleShowLaunchableState(); break;
    case PSKeyCommand::ToggleShowRecent: ToggleShowRecentState(); break;
    case PSKeyCommand::ToggleShowExcluded: ToggleShowExcludedState(); break;
    case PSKeyCommand::SelectFinder: SelectFinder(); break;
    case PSKeyCommand::SelectCurrent: SelectCurrent(); break;
    case PSKeyCommand::ForceQuit: MarkSelectionToForceQuit(false); break;
    case PSKeyCommand::GetInfo: GetInfoInFinder(); break;
    case PSKeyCommand::Reveal: RevealInFinder(); break;
    case PSKeyCommand::TypeAhead:
      if (mTypeAhead.AddCharacterIgnoringModifiers(inCharacter)) {
        const qsizetype best = mTypeAhead.BestMatch(Count(), [this](qsizetype i) -> std::optional<QString> {
          return nameAtIndex(i);
        });
        if (best >= 0) SetSelectionIndex(best);
      }
      break;
    case PSKeyCommand::SelectDigit:
      if (inCharacter - '1' < Count()) SetSelectionIndex(inCharacter - '1');
      break;
  }
}

void PSHUDController::FlagsChanged(UInt32 inCarbonModifiers) {
  if (IsClosing() || mTrippedModifiers == 0) return;
  const UInt32 modifiers = inCarbonModifiers & kTrippedModifierMask;
  if (modifiers == mTrippedModifiers) return;
  if (modifiers == (mTrippedModifiers | kShiftModifier)) {
    mContent->RetreatSelection();
    mTypeAhead.Clear();
    return;
  }
  CommitChangesAndClose();
}

CFIndex PSHUDController::SelectionIndex() const { return mContent->selectionIndex(); }
void PSHUDController::SetSelectionIndex(CFIndex inIndex) {
  mContent->setSelectionIndex(inIndex);
  mContent->SetNeedsDisplay();
}

bool PSHUDController::CanQuit() const { return mAppList && mAppList->IsRunning(SelectionIndex()); }
bool PSHUDController::CanShowHide() const { return CanQuit(); }
bool PSHUDController::CanLaunch() const {
  if (!mAppList) return false;
  const CFIndex s = SelectionIndex();
  return !mAppList->IsRunning(s) || mAppList->IsMarkedQuit(s) || mAppList->IsMarkedForceQuit(s);
}

void PSHUDController::MarkSelectionToQuit(bool inForce) {
  if (!CanQuit()) return;
  const CFIndex s = SelectionIndex();
  mAppList->SetQuitMark(s, inForce ? true : !mAppList->IsMarkedQuit(s));
  mContent->SetNeedsDisplay();
}

void PSHUDController::MarkSelectionToLaunch(bool inForce) {
  if (CanLaunch()) {
    const CFIndex s = SelectionIndex();
    mAppList->SetLaunchMark(s, inForce ? true : !mAppList->IsMarkedLaunch(s));
  }
  mContent->SetNeedsDisplay();
}

void PSHUDController::MarkSelectionToNotLaunch() {
  if (mAppList) mAppList->SetLaunchMark(SelectionIndex(), false);
  mContent->SetNeedsDisplay();
}

void PSHUDController::MarkSelectionToForceQuit(bool inForce) {
  if (!CanQuit()) {
    ClearLastForceQuitIndex();
    return;
  }
  const CFIndex s = SelectionIndex();
  if (!inForce && !mAppList->IsMarkedForceQuit(s) && mLastForceQuitIndex != s) {
    // The first press only asks.
    mLastForceQuitIndex = s;
    mContent->SetNeedsDisplay();
    return;
  }
  mAppList->SetForceQuitMark(s, inForce ? true : !mAppList->IsMarkedForceQuit(s));
  mContent->SetNeedsDisplay();
  ClearLastForceQuitIndex();
}

void PSHUDController::ClearLastForceQuitIndex() {
  if (mLastForceQuitIndex < 0) return;
  mLastForceQuitIndex = -1;
  mContent->SetNeedsDisplay();
}

void PSHUDController::MarkSelectionToShowHide() {
  if (!CanShowHide()) return;
  const CFIndex s = SelectionIndex();
  mAppList->SetWantsHidden(s, !mAppList->WantsHidden(s));
  mContent->SetNeedsDisplay();
}

void PSHUDController::SelectFinder() {
  if (mAppList && mAppList->GetFinderIndex() >= 0) SetSelectionIndex(mAppList->GetFinderIndex());
}

void PSHUDController::SelectCurrent() {
  if (mAppList && mAppList->GetFrontIndex() >= 0) SetSelectionIndex(mAppList->GetFrontIndex());
}

void PSHUDController::ToggleShowLaunchableState() {
  mShowLaunchableState = !mShowLaunchableState;
  ZXPreferences::SetBool(kPref_ProgramSwitcherShowLaunchable, mShowLaunchableState);
  RebuildSwitcherWindow();
}

void PSHUDController::ToggleShowRecentState() {
  mShowRecentState = !mShowRecentState;
  ZXPreferences::SetBool(kPref_ProgramSwitcherShowRecent, mShowRecentState);
  RebuildSwitcherWindow();
}

void PSHUDController::ToggleShowExcludedState() {
  mShowExcludedState = !mShowExcludedState;
  ZXPreferences::SetBool(kPref_ProgramSwitcherShowExcluded, mShowExcludedState);
  RebuildSwitcherWindow();
}

void PSHUDController::DisplaySelection() {
  if (!mAppList) return;
  const CFIndex s = SelectionIndex();
  for (CFIndex i = 0; i < mAppList->GetCount(); ++i) mAppList->SetWantsHidden(i, i != s);
  CommitChangesAndClose();
}

void PSHUDController::RevealInFinder() {
  if (!mAppList || IsClosing()) return;
  XApplicationIdentifier application = mAppList->GetApplication(SelectionIndex());
  CommitChangesAndCloseAndDontSwitch();
  application.RevealInFinder();
}

void PSHUDController::GetInfoInFinder() {
  if (!mAppList || IsClosing()) return;
  XApplicationIdentifier application = mAppList->GetApplication(SelectionIndex());
  CommitChangesAndCloseAndDontSwitch();
  application.GetInfoInFinder();
}

QMenu* PSHUDController::PrepareContextualMenu() {
  if (IsClosing()) return nullptr;
  const bool coverFlow = mContent->isCoverFlow();
  if (!mContextualMenu || mContextualMenu->IsForCoverFlow() != coverFlow) {
    mContextualMenu = std::make_unique<PSContextualMenu>(coverFlow);
    QObject::connect(&mContextualMenu->Menu(), &QMenu::triggered, &mContextualMenu->Menu(), [this](QAction* inItem) {
      qvcf::SafeCall("PSHUDController::PerformMenuCommand", [&] { PerformMenuCommand(PSContextualMenu::CommandOf(*inItem)); });
    });
  }
  PSContextualMenu& menu = *mContextualMenu;
  const CFIndex s = SelectionIndex();
  const bool running = mAppList && mAppList->IsRunning(s);
  menu.mAppNameItem->setText(nameAtIndex(s));
  if (coverFlow) {
    menu.mLaunchItem->setText(PSLocalizedString(running ? "ALSwitchMenu" : "ALLaunchMenu"));
    menu.mLaunchAndHideOthersItem->setText(
        PSLocalizedString(running ? "ALSwitchAndHideOthersMenu" : "ALLaunchAndHideOthersMenu"));
  } else {
    const bool wantsHidden = mAppList && mAppList->WantsHidden(s);
    menu.mShowHideItem->setText(PSLocalizedString(wantsHidden ? "PSShowMenu" : "PSHideMenu"));
    menu.mLaunchItem->setText(PSLocalizedString(running ? "PSSwitchMenu" : "PSLaunchMenu"));
    menu.mLaunchAndHideOthersItem->setText(
        PSLocalizedString(running ? "PSSwitchAndHideOthersMenu" : "PSLaunchAndHideOthersMenu"));
  }
  menu.mDisplayLaunchableItem->setChecked(mShowLaunchableState);
  menu.mDisplayRecentItem->setChecked(mShowRecentState);
  menu.mDisplayExcludedItem->setChecked(mShowExcludedState);
  for (QAction* item : menu.Menu().actions())
    if (!item->isSeparator()) item->setEnabled(ValidateMenuCommand(PSContextualMenu::CommandOf(*item)));
  return &menu.Menu();
}

void PSHUDController::OpenContextualMenu(const QPoint& inGlobalPosition) {
  QMenu* menu = PrepareContextualMenu();
  if (!menu) return;
  menu->popup(inGlobalPosition);
  mContent->SetNeedsDisplay();
}

bool PSHUDController::ValidateMenuCommand(PSMenuCommand inCommand) const {
  return PSMenuCommandEnabled(inCommand, CanQuit(), CanShowHide());
}

void PSHUDController::PerformMenuCommand(PSMenuCommand inCommand) {
  // The menu may outlast the HUD: a choice made as it closes does nothing.
  if (IsClosing() || !ValidateMenuCommand(inCommand)) return;
  switch (inCommand) {
    case PSMenuCommand::None: break;
    case PSMenuCommand::GetInfo: GetInfoInFinder(); break;
    case PSMenuCommand::Reveal: RevealInFinder(); break;
    case PSMenuCommand::Display: DisplaySelection(); break;
    case PSMenuCommand::ShowHide: MarkSelectionToShowHide(); break;
    case PSMenuCommand::Launch:
      if (mContent->isCoverFlow())
        CommitChangesAndClose();
      else
        MarkSelectionToLaunch(true);
      break;
    case PSMenuCommand::Quit:
      MarkSelectionToQuit(true);
      MarkSelectionToNotLaunch();
      break;
    case PSMenuCommand::QuitRelaunch:
      MarkSelectionToQuit(true);
      MarkSelectionToLaunch(true);
      break;
    case PSMenuCommand::ForceQuit:
      MarkSelectionToForceQuit(true);
      MarkSelectionToNotLaunch();
      break;
    case PSMenuCommand::ForceQuitRelaunch:
      MarkSelectionToForceQuit(true);
      MarkSelectionToLaunch(true);
      break;
    case PSMenuCommand::ToggleShowLaunchable: ToggleShowLaunchableState(); break;
    case PSMenuCommand::ToggleShowRecent: ToggleShowRecentState(); break;
    case PSMenuCommand::ToggleShowExcluded: ToggleShowExcludedState(); break;
  }
}

void PSHUDController::CommitChangesAndCloseAndSwitch(bool inSwitch) {
  // Every way in (release of the modifiers, Return, a click, a menu) may come again while the
  // panel fades; only the first commits.
  if (IsClosing() || !mAppList) return;
  mPanel->StartClosingWindow();
  const CFIndex s = SelectionIndex();
  if (mProgramSwitcherActionCopy->GetHideOthers()) {
    for (CFIndex i = 0; i < mAppList->GetCount(); ++i) mAppList->SetWantsHidden(i, i != s);
  }
  mPanel->SetCloseFade();
  qvcf::SafeCall("CommitChangesAndClose()", [&] {
    for (CFIndex i = 0; i < mAppList->GetCount(); ++i)
      if (mAppList->IsMarkedLaunch(i)) mActivatedOrLaunched = true;
    if (inSwitch && !mAppList->IsMarkedQuit(s) && !mAppList->IsMarkedForceQuit(s)) {
      mActivatedOrLaunched = true;
      mAppList->ActivateOrLaunch(s);
    }
    mPanel->SetCloseFade();
    mAppList->CommitChanges();
  });
  mPanel->SetCloseFade();
  mPanel->CloseWindow();
}

void PSHUDController::windowWillClose() {
  if (!mOpen) return;
  mOpen = false;
  mGrab.End();
  if (mContextualMenu) mContextualMenu->Menu().close();
  mFrontAppChangedReceiver.reset();
  const bool restoreFocus = mTookFocus && !mActivatedOrLaunched;
  mTookFocus = false;
  PSForgetOpenSwitcher(*this);
  if (restoreFocus) XRunningApplicationsList::ActivateFrontProcess();
}

CFIndex PSHUDController::Count() const { return mAppList ? mAppList->GetCount() : 0; }

QString PSHUDController::nameAtIndex(CFIndex inIndex) const {
  if (inIndex < 0 || inIndex >= Count()) return {};
  return ApplicationDisplayName(mAppList->GetApplication(inIndex));
}

bool PSHUDController::disabledAtIndex(CFIndex inIndex) const {
  return mAppList && (mAppList->WantsHidden(inIndex) || !mAppList->IsRunning(inIndex));
}
bool PSHUDController::startAtIndex(CFIndex inIndex) const { return mAppList && mAppList->IsMarkedLaunch(inIndex); }
bool PSHUDController::stopAtIndex(CFIndex inIndex) const { return mAppList && mAppList->IsMarkedQuit(inIndex); }
bool PSHUDController::killAtIndex(CFIndex inIndex) const { return mAppList && mAppList->IsMarkedForceQuit(inIndex); }
