#include "ProgramSwitcher/PSHUDController.h"

#include <QLoggingCategory>
#include <QVBoxLayout>

#include "Actions/AProgramSwitcher.h"
#include "CFMethods/CFFunctions.h"
#include "CFMethods/XAssert.h"
#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/CallBarrier.h"
#include "Defines/ZXPreferenceKeys.h"
#include "ProgramSwitcher/PSExcludedApplications.h"
#include "ProgramSwitcher/PSNameRowView.h"
#include "ProgramSwitcher/PSOpenSwitchers.h"
#include "ProgramSwitcher/PSPlacement.h"
#include "ProgramSwitcher/PSSwitcherApplicationList.h"
#include "Utility/ApplicationCollection.h"
#include "Views/CocoaGeometry.h"
#include "Views/HUDContent.h"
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

// The Mac key codes of the modifier keys, right command (54) to fn (63).
bool IsModifierKey(uint16_t inMacKey) { return inMacKey >= 54 && inMacKey <= 63; }

}  // namespace

PSHUDController::PSHUDController() : mDrawing(std::make_unique<HUDDrawing>()) {
  // Everything that reads a file or builds a widget happens here, at engine start, never on the
  // way from the hot key to the first frame.
  mEmptyMessage = QStringFromCFString(CFCS(CopyLocalizedString(CFSTR("psProgramSwitchNoProgramsString"))).Get());
  if (mEmptyMessage == QLatin1String("psProgramSwitchNoProgramsString")) mEmptyMessage.clear();
  mPanel = std::make_unique<HUDPanel>(this);
  mPanel->setWindowTitle(QStringLiteral("Quorvane"));
  mPanel->SetCloseOnResignKey(true);
  auto* layout = new QVBoxLayout(mPanel.get());
  layout->setContentsMargins(0, 0, 0, 0);
  mBackground = new HUDContent(mPanel.get());
  mBackground->setController(this);
  layout->addWidget(mBackground);
  auto* inner = new QVBoxLayout(mBackground);
  inner->setContentsMargins(kChromeMargin, kChromeTitle, kChromeMargin, kChromeMargin);
  mNameRowView = new PSNameRowView(*this, mBackground);
  inner->addWidget(mNameRowView);
  mContent = mNameRowView;
}

PSHUDController::~PSHUDController() {
  if (mGrabbed) {
    if (qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop()) desktop->GetHotKeys().UngrabKeyboard();
  }
  mFrontAppChangedReceiver.reset();
  if (mBackground) mBackground->setController(nullptr);
  mPanel->SetController(nullptr);
}

void PSHUDController::SetupWithUID(CFUUIDRef inUID, const AProgramSwitcher& inAction, UInt32 inModifiers) {
  mUID.Adopt(static_cast<CFUUIDRef>(CFRetain(inUID)));
  mProgramSwitcherActionCopy.reset(static_cast<AProgramSwitcher*>(inAction.Clone()));
  mTrippedModifiers = inModifiers & kTrippedModifierMask;
  mLastModifiers = mTrippedModifiers;
  mShowLaunchableState = ZXPreferences::GetBool(kPref_ProgramSwitcherShowLaunchable, kDefault_ProgramSwitcherShowLaunchable);
  mShowRecentState = ZXPreferences::GetBool(kPref_ProgramSwitcherShowRecent, kDefault_ProgramSwitcherShowRecent);
  mShowExcludedState = ZXPreferences::GetBool(kPref_ProgramSwitcherShowExcluded, kDefault_ProgramSwitcherShowExcluded);
  mAppList.reset();
  mDrawing = std::make_unique<HUDDrawing>(inAction.GetColor());
  mTypeAhead.Clear();
  mActivatedOrLaunched = false;
  mOpen = true;
  mShown = false;

  // Only the name row exists yet; every window type shows it.
  const SInt32 type = inAction.GetWindowType();
  if (type < AProgramSwitcher::VerticalList || type > AProgramSwitcher::CoverFlow) XAssert(false);

  SetupWindowLocation();
  RebuildSwitcherWindow();
  mFrontAppChangedReceiver = std::make_unique<FrontAppChangedBridge>(*this);
  mPanel->MakeKeyAndOrderFront();
  mShown = true;
  mTookFocus = ForceKey();
  GrabKeyboard();

  // The user may have let go already (a quick tap): then the modifiers are up right after the
  // grab, and the HUD commits at once to the selection, the application active before.
  if (mTrippedModifiers != 0 && mOpen) {
    if (qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop())
      FlagsChanged(desktop->GetKeyboard().Modifiers());
  }
}

void PSHUDController::GrabKeyboard() {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (!desktop) return;
  const qvdesktop::GrabStatus status =
      desktop->GetHotKeys().GrabKeyboard([this](const qvdesktop::KeyEvent& inEvent) { HandleGrabbedKey(inEvent); });
  mGrabbed = status == qvdesktop::GrabStatus::Ok;
  if (!mGrabbed)
    qCWarning(lcProgramSwitcher) << "The program switcher could not grab the keyboard:"
                                 << qvdesktop::GrabStatusName(status);
}

void PSHUDController::HandleGrabbedKey(const qvdesktop::KeyEvent& inEvent) {
  const UInt32 modifiers = inEvent.modifiers & kTrippedModifierMask;
  if (modifiers != mLastModifiers) {
    mLastModifiers = modifiers;
    FlagsChanged(modifiers);
  }
  if (!inEvent.down || IsModifierKey(inEvent.macKey)) return;
  PSKeyPress key;
  key.character = PSCharacterOfKey(inEvent.macKey, inEvent.character);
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
  mContent->Rebuilt(mAppList->GetCount(), selection);
}

void PSHUDController::SetupWindowLocation() {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (!desktop) return;
  const qvdesktop::Point pointer = desktop->GetInputPoster().PointerPosition().value_or(qvdesktop::Point{});
  const PSDisplayArea area = PSChooseDisplayArea(desktop->GetScreenList().Screens(), pointer,
                                                 mProgramSwitcherActionCopy->GetSwitcherUnderMouse());
  mDisplayAvailableRect = area.available;
  mDisplayCenter = area.center;
}

void PSHUDController::PlaceWindow() {
  const QSizeF chrome(2 * kChromeMargin, kChromeTitle + kChromeMargin);
  const QSizeF available(mDisplayAvailableRect.size.width - chrome.width(),
                         mDisplayAvailableRect.size.height - chrome.height());
  const QSizeF desired = mContent->GetDesiredSizeForAvailableSize(available);
  const CGRect frame = PSPanelFrame({mDisplayAvailableRect, mDisplayCenter},
                                    CGSize{desired.width() + chrome.width(), desired.height() + chrome.height()});
  QRect primary;
  if (qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop()) {
    const auto screens = desktop->GetScreenList().Screens();
    if (!screens.empty()) {
      const auto& f = screens.front().frame;
      primary = QRect(f.x, f.y, f.width, f.height);
    }
  }
  mPanel->setGeometry(qvviews::RootRectFromCocoa(frame, primary).toAlignedRect());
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
  mLastModifiers = modifiers;
  if (modifiers == mTrippedModifiers) return;
  if (modifiers == (mTrippedModifiers | kShiftModifier)) {
    mContent->RetreatSelection();
    mTypeAhead.Clear();
    return;
  }
  CommitChangesAndClose();
}

void PSHUDController::MouseUpOnItem(CFIndex inIndex) {
  // A second click during the fade must not commit again.
  if (IsClosing() || inIndex < 0 || inIndex >= Count()) return;
  SetSelectionIndex(inIndex);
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
  if (mGrabbed) {
    mGrabbed = false;
    if (qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop()) desktop->GetHotKeys().UngrabKeyboard();
  }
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
