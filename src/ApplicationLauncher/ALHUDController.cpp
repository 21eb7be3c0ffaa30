#include "ApplicationLauncher/ALHUDController.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStringList>
#include <QVBoxLayout>

#include "Actions/AApplicationLauncher.h"
#include "ApplicationLauncher/ALContextualMenu.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/XAssert.h"
#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/CallBarrier.h"
#include "ProgramSwitcher/PSCurrentDisplayArea.h"
#include "ProgramSwitcher/PSKeyCommands.h"
#include "ProgramSwitcher/PSPlacement.h"
#include "Utility/ApplicationCollection.h"
#include "Utility/ApplicationIconCache.h"
#include "Views/CocoaGeometry.h"
#include "Views/CoverFlowView.h"
#include "Views/HUDContent.h"
#include "Views/HUDPanelBackground.h"
#include "Views/PrimaryScreenFrame.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XRunningApplicationsList.h"
#include "desktop/Desktop.h"

namespace {

constexpr UInt32 kCommandModifier = 0x0100;
constexpr UInt32 kShiftModifier = 0x0200;
constexpr UInt32 kOptionModifier = 0x0800;
constexpr UInt32 kControlModifier = 0x1000;
constexpr UInt32 kTrippedModifierMask = kCommandModifier | kShiftModifier | kOptionModifier | kControlModifier;
// The panel spans the screen's available width less this on either side.
constexpr double kSideInset = 50.0;
// Around the cover flow: the title above it, a margin elsewhere.
constexpr int kChromeMargin = 10;
constexpr int kChromeTitle = 30;
// What a type-ahead match answers when no item has a name.
constexpr qsizetype NSNotFound = -1;

UInt32 CarbonModifiersOf(Qt::KeyboardModifiers inModifiers) {
  UInt32 modifiers = 0;
  if (inModifiers & Qt::MetaModifier) modifiers |= kCommandModifier;
  if (inModifiers & Qt::ShiftModifier) modifiers |= kShiftModifier;
  if (inModifiers & Qt::AltModifier) modifiers |= kOptionModifier;
  if (inModifiers & Qt::ControlModifier) modifiers |= kControlModifier;
  return modifiers;
}

// A key that reached the cover flow through Qt (the panel focused without the grab), as the
// key commands read it.
UniChar CharacterOfQtKey(const QKeyEvent& inEvent) {
  switch (inEvent.key()) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Backtab: return 25;
    case Qt::Key_Return: return 13;
    case Qt::Key_Enter: return 3;
    case Qt::Key_Left: return kPSLeftArrow;
    case Qt::Key_Right: return kPSRightArrow;
    case Qt::Key_Up: return kPSUpArrow;
    case Qt::Key_Down: return kPSDownArrow;
    default: break;
  }
  const QString text = inEvent.text();
  return text.size() == 1 ? text.at(0).unicode() : 0;
}

}  // namespace

ALHUDController::ALHUDController() : mDrawing(std::make_unique<HUDDrawing>()) {
  mPanel = std::make_unique<HUDPanel>(this);
  mPanel->setWindowTitle(QStringLiteral("Quorvane"));
  mPanel->SetCloseOnResignKey(true);
  const HUDPanelBackground background =
      FillHUDPanelWithBackground(*mPanel, this, QMargins(kChromeMargin, kChromeTitle, kChromeMargin, kChromeMargin));
  mBackground = background.view;
  QVBoxLayout* inner = background.inner;
  mCoverFlow = new CoverFlowView(mBackground);
  mCoverFlow->setItemSize(QSizeF(kItemHeight, kItemHeight));
  mCoverFlow->setShowsLabels(true);
  mCoverFlow->setShowsScrollbar(true);
  mCoverFlow->setContent(this);
  mCoverFlow->SetActivationAction([this] { CommitChangesAndClose(); });
  mCoverFlow->SetContextualMenuAction(
      [this](const QMouseEvent& inEvent) { OpenContextualMenu(inEvent.globalPosition().toPoint()); });
  mCoverFlow->SetKeyEquivalentAction([this](QKeyEvent* inEvent) {
    if (inEvent->type() != QEvent::KeyPress) return true;
    return PerformKeyEquivalent(CharacterOfQtKey(*inEvent), CarbonModifiersOf(inEvent->modifiers()),
                                inEvent->isAutoRepeat());
  });
  inner->addWidget(mCoverFlow);
}

ALHUDController::~ALHUDController() {
  mGrab.End();
  mCoverFlow->setContent(nullptr);
  mBackground->setController(nullptr);
  mPanel->SetController(nullptr);
}

void ALHUDController::SetupWithAction(const AApplicationLauncher& inAction, UInt32 inModifiers) {
  mTrippedModifiers = inModifiers & kTrippedModifierMask;
  mPreviousModifiers = mTrippedModifiers;
  mHideOthers = inAction.GetHideOthers();
  mSwitcherUnderMouse = inAction.GetSwitcherUnderMouse();
  mDrawing = std::make_unique<HUDDrawing>(inAction.GetColor());
  mTypeAhead.Clear();
  mCanOptionArrow = (mTrippedModifiers & kOptionModifier) == 0;
  mCanCommandArrow = (mTrippedModifiers & kCommandModifier) == 0;
  mSwitched = false;
  mOpen = true;
  BuildApplications(inAction);
  const CFIndex preselected = PreselectedIndex();
  SetupWindowLocation();
  PlaceWindow();
  // The tiles made for the last opening serve again while the list is the same.
  if (mApplicationsChanged) mCoverFlow->ReloadContent();
  mCoverFlow->JumpToIndex(int(preselected));
  LogShownList(preselected);
  mPanel->MakeKeyAndOrderFront();
  GrabKeyboard();
}

// For the log, which cuts a long line: the applications as the launcher opens with them.
void ALHUDController::LogShownList(CFIndex inSelected) const {
  QStringList names;
  for (const QString& name : mNames) names << name;
  CFCS shown(CFStringCreateWithQString(names.join(QStringLiteral(", "))));
  CFCS selected(CFStringCreateWithQString(NameAtIndex(inSelected)));
  XLog("ApplicationLauncher", CFSTR("Application launcher shows %@; selected %@"), shown.Get(), selected.Get());
}

void ALHUDController::BuildApplications(const AApplicationLauncher& inAction) {
  const XApplicationList previous = mApplications;
  mApplications.RemoveAll();
  mNames.clear();
  // A process that ends while the list is made may throw anything; the launcher then offers
  // what it has rather than taking the engine down.
  qvcf::SafeCall("CopyAllApplications()", [&] {
    CopyAllApplications(UInt32(UInt16(inAction.GetApplicationMask())), mApplications,
                        inAction.GetIncludedApplications(), inAction.GetExcludedApplications());
    mApplications.SortByName();
  });
  mApplicationsChanged = previous.GetCount() != mApplications.GetCount();
  for (CFIndex i = 0; !mApplicationsChanged && i < mApplications.GetCount(); ++i)
    mApplicationsChanged = previous[i] != mApplications[i];
  mNames.reserve(size_t(mApplications.GetCount()));
  for (CFIndex i = 0; i < mApplications.GetCount(); ++i) mNames.push_back(ApplicationDisplayName(mApplications[i]));
}

CFIndex ALHUDController::PreselectedIndex() const {
  XApplicationIdentifier wanted;
  XApplicationList recent;
  XRunningApplicationsList::GetRecentApplications(recent, 1, true);
  if (recent.GetCount() > 0) {
    wanted = recent[0];
  } else {
    const ProcessSerialNumber previous = XRunningApplicationsList::GetPreviousFrontProcess();
    if (previous.lowLongOfPSN != 0 || previous.highLongOfPSN != 0) wanted = XApplicationIdentifier(previous);
  }
  if (!wanted.IsInitialized()) return 0;
  for (CFIndex i = mApplications.GetCount() - 1; i >= 0; --i)
    if (mApplications[i] == wanted) return i;
  return 0;
}

void ALHUDController::SetupWindowLocation() {
  const std::optional<PSDisplayArea> area = PSCurrentDisplayArea(mSwitcherUnderMouse);
  if (!area) return;
  mDisplayAvailableRect = area->available;
  mDisplayCenter = area->center;
}

void ALHUDController::PlaceWindow() {
  const CGRect& a = mDisplayAvailableRect;
  const double height = mCoverFlow->requiredHeightForItemHeight(kItemHeight) + kChromeTitle + kChromeMargin;
  double y = mDisplayCenter.y - height / 2;
  y = std::max(y, a.origin.y);
  y = std::min(y, a.origin.y + a.size.height - height);
  const CGRect frame = CGRectMake(a.origin.x + kSideInset, y, std::max(0.0, a.size.width - 2 * kSideInset), height);
  mPanel->setGeometry(qvviews::RootRectFromCocoa(frame, qvviews::PrimaryScreenFrame()).toAlignedRect());
}

void ALHUDController::RebuildSwitcherWindow() {
  if (!IsClosing()) PlaceWindow();
}

void ALHUDController::GrabKeyboard() {
  mGrab.OnKeyDown([this](const qvdesktop::KeyEvent& inEvent) {
    const char32_t typed = inEvent.characterIgnoringModifiers ? inEvent.characterIgnoringModifiers : inEvent.character;
    PerformKeyEquivalent(PSCharacterOfKey(inEvent.macKey, typed), inEvent.modifiers, inEvent.repeat);
  });
  mGrab.OnModifiersChanged([this](uint32_t inModifiers) { FlagsChanged(inModifiers); });
  const qvdesktop::GrabStatus status = mGrab.Begin(qvdesktop::WindowId(mPanel->winId()), 0, mTrippedModifiers);
  if (status == qvdesktop::GrabStatus::Ok) return;
  // Without the keyboard nothing could close the launcher but a click.
  XLog("always", CFSTR("%s"), qvdesktop::HudKeyboardGrab::DescribeFailure(status).c_str());
  mPanel->CloseWindowNow();
}

void ALHUDController::TriggerFired() {
  if (!IsClosing()) AdvanceSelection();
}

CFIndex ALHUDController::SelectionIndex() const { return Count() > 0 ? mCoverFlow->selectionIndex() : -1; }

void ALHUDController::SetSelectionIndex(CFIndex inIndex) { mCoverFlow->setSelectionIndex(int(inIndex)); }

// The cover flow ignores an index outside its content, so each move stops at the ends.
void ALHUDController::AdvanceSelection() {
  mCoverFlow->setSelectionIndex(mCoverFlow->selectionIndex() + 1);
  mTypeAhead.Clear();
}

void ALHUDController::RetreatSelection() {
  mCoverFlow->setSelectionIndex(mCoverFlow->selectionIndex() - 1);
  mTypeAhead.Clear();
}

void ALHUDController::AdvanceSelectionToEnd() {
  mCoverFlow->setSelectionIndex(int(Count()) - 1);
  mTypeAhead.Clear();
}

void ALHUDController::RetreatSelectionToStart() {
  mCoverFlow->setSelectionIndex(0);
  mTypeAhead.Clear();
}

bool ALHUDController::PerformKeyEquivalent(UniChar inCharacter, UInt32 inCarbonModifiers, bool inRepeat) {
  if (IsClosing()) return true;
  ALKeyPress key;
  key.character = inCharacter;
  key.repeat = inRepeat;
  key.shift = (inCarbonModifiers & kShiftModifier) != 0;
  key.bigArrow = ALBigArrowMovement(inCarbonModifiers, mCanOptionArrow, mCanCommandArrow);
  const ALKeyCommand command = ALCommandForKey(key);
  const QString before = mTypeAhead.String();
  CarryOut(command, inCharacter);
  const QString after = mTypeAhead.String();
  const bool extended = command == ALKeyCommand::TypeAhead && after.size() > before.size() && after.startsWith(before);
  if (!extended) mTypeAhead.Clear();
  return true;
}

void ALHUDController::CarryOut(ALKeyCommand inCommand, UniChar inCharacter) {
  switch (inCommand) {
    case ALKeyCommand::None: break;
    case ALKeyCommand::CloseNow: mPanel->CloseWindowNow(); break;
    case ALKeyCommand::Advance: AdvanceSelection(); break;
    case ALKeyCommand::Retreat: RetreatSelection(); break;
    case ALKeyCommand::AdvanceToEnd: AdvanceSelectionToEnd(); break;
    case ALKeyCommand::RetreatToStart: RetreatSelectionToStart(); break;
    case ALKeyCommand::Commit: CommitChangesAndClose(); break;
    case ALKeyCommand::TypeAhead:
      if (mTypeAhead.AddCharacterIgnoringModifiers(inCharacter)) {
        const qsizetype index = mTypeAhead.BestMatch(Count(), [this](qsizetype i) -> std::optional<QString> {
          return NameAtIndex(i);
        });
        XAssert(index != NSNotFound);
        if (index != NSNotFound) SetSelectionIndex(index);
      }
      break;
  }
}

void ALHUDController::FlagsChanged(UInt32 inCarbonModifiers) {
  if (IsClosing()) return;
  const bool hadShift = (mPreviousModifiers & kShiftModifier) != 0;
  mPreviousModifiers = inCarbonModifiers & kTrippedModifierMask;
  if ((mPreviousModifiers & kShiftModifier) && !hadShift) RetreatSelection();
  // A modifier of the hot key jumps only once it has been let go and pressed again.
  if (!(mPreviousModifiers & kOptionModifier)) mCanOptionArrow = true;
  if (!(mPreviousModifiers & kCommandModifier)) mCanCommandArrow = true;
}

XApplicationIdentifier ALHUDController::SelectedApplication() const {
  const CFIndex s = SelectionIndex();
  return s >= 0 ? mApplications[s] : XApplicationIdentifier();
}

bool ALHUDController::SelectedRuns() const {
  XApplicationIdentifier selected = SelectedApplication();
  return selected.IsInitialized() && selected.IsRunning();
}

void ALHUDController::CommitChangesAndClose() {
  // Return, a double click and the menu may all come again while the panel fades; only the
  // first commits.
  if (IsClosing()) return;
  if (Count() == 0) {
    CloseWindow();
    return;
  }
  mPanel->StartClosingWindow();
  mPanel->SetCloseFade();
  XApplicationIdentifier selected = SelectedApplication();
  XLog("ApplicationLauncher", CFSTR("Application launcher switches to %@"),
       CFCS(CFStringCreateWithQString(NameAtIndex(SelectionIndex()))).Get());
  mSwitched = true;
  qvcf::SafeCall("ALHUDController::CommitChangesAndClose", [&] {
    if (mHideOthers)
      selected.SwitchAndHideOthers(true);
    else
      selected.Switch();
  });
  mPanel->CloseWindow();
}

void ALHUDController::CloseWindow() {
  if (mOpen) mPanel->CloseWindow();
}

QIcon ALHUDController::CoverFlowImageAtIndex(int inIndex) {
  if (inIndex < 0 || inIndex >= Count()) return QIcon();
  // The largest size the cache keeps; the cover flow scales it to its tiles.
  return QIcon(ApplicationIconPixmap(mApplications[inIndex], kMaximumHUDIconSize));
}

QString ALHUDController::NameAtIndex(CFIndex inIndex) const {
  if (inIndex < 0 || inIndex >= CFIndex(mNames.size())) return {};
  return mNames[size_t(inIndex)];
}

QMenu* ALHUDController::PrepareContextualMenu() {
  if (IsClosing() || Count() == 0) return nullptr;
  if (!mContextualMenu) {
    mContextualMenu = std::make_unique<ALContextualMenu>();
    QObject::connect(&mContextualMenu->Menu(), &QMenu::triggered, &mContextualMenu->Menu(), [this](QAction* inItem) {
      qvcf::SafeCall("ALHUDController::PerformMenuCommand",
                     [&] { PerformMenuCommand(ALContextualMenu::CommandOf(*inItem)); });
    });
  }
  mContextualMenu->Prepare(NameAtIndex(SelectionIndex()), SelectedRuns());
  return &mContextualMenu->Menu();
}

void ALHUDController::OpenContextualMenu(const QPoint& inGlobalPosition) {
  if (QMenu* menu = PrepareContextualMenu()) menu->popup(inGlobalPosition);
}

bool ALHUDController::ValidateMenuCommand(ALMenuCommand inCommand) const {
  return Count() > 0 && ALMenuCommandEnabled(inCommand, SelectedRuns());
}

void ALHUDController::PerformMenuCommand(ALMenuCommand inCommand) {
  // The menu may outlast the launcher: a choice made as it closes does nothing.
  if (IsClosing() || !ValidateMenuCommand(inCommand)) return;
  XApplicationIdentifier selected = SelectedApplication();
  switch (inCommand) {
    case ALMenuCommand::None: break;
    case ALMenuCommand::Launch: CommitChangesAndClose(); break;
    case ALMenuCommand::LaunchAndHideOthers:
      mHideOthers = true;
      CommitChangesAndClose();
      break;
    case ALMenuCommand::Quit:
    case ALMenuCommand::QuitRelaunch:
      selected.Quit(inCommand == ALMenuCommand::QuitRelaunch);
      CloseWindow();
      break;
    case ALMenuCommand::Reveal:
      CloseWindow();
      selected.RevealInFinder();
      break;
    case ALMenuCommand::GetInfo:
      CloseWindow();
      selected.GetInfoInFinder();
      break;
  }
}

void ALHUDController::windowWillClose() {
  if (!mOpen) return;
  mOpen = false;
  mGrab.End();
  if (mContextualMenu) mContextualMenu->Menu().close();
  const bool restoreFocus = !mSwitched;
  mSwitched = false;
  // The registry forgets this launcher only while it is the registered one.
  if (mClosed) mClosed(*this);
  if (restoreFocus) XRunningApplicationsList::ActivateFrontProcess();
}
