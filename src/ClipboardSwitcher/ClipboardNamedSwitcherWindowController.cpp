#include "ClipboardSwitcher/ClipboardNamedSwitcherWindowController.h"

#include <set>

#include "Actions/AClipboardSwitcher.h"
#include "CFMethods/CFFunctions.h"
#include "ClipboardSwitcher/ClipboardSwitcherViewListItemController.h"
#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/CallBarrier.h"
#include "CoreFoundation/RunLoop.h"
#include "Views/FloatingPanel.h"
#include "XCAF/CSClipboardDomain.h"
#include "XCAF/XClipboardHistory.h"
#include "XCAF/XNotificationCenter.h"

namespace {

ClipboardSwitcherWindowController* gOpenSwitcher = nullptr;

const CFStringRef kEngineAction = CFSTR("EngineAction");

}  // namespace

ClipboardNamedSwitcherWindowController::~ClipboardNamedSwitcherWindowController() { mCutCopyTimer.timer.reset(); }

void ClipboardNamedSwitcherWindowController::SetupWithActionType(int inType,
                                                                 ClipboardSwitcherWindowController** inOnlyOne) {
  // Different from the type asked for, so that setting it registers as a change.
  mActionType = inType == kPaste ? kCut : kPaste;
  SetupWithKey(QStringLiteral("ClipboardNamedSwitcher"), inOnlyOne);
  for (HighlightedHUDButton* button : {cutButton(), copyButton(), pasteButton()})
    button->SetWillMouseDown([this](HighlightedHUDButton* inButton) { highlightedHUDButtonWillMouseDown(inButton); });
  setActionType(inType);
  qvviews::OpenBackgroundFloatingPanel(panel());
  AddNSNotificationObserver(
      this, [this](CFStringRef, CFDictionaryRef) { notificationsNamedClipboardsChanged(); }, CFSTR("ZX_ClipDataChanged"));
}

void ClipboardNamedSwitcherWindowController::setActionType(int inType) {
  if (inType == mActionType) return;
  mActionType = inType;
  if (!HUDControlsThemeManager::HasTheme(HUDControlsThemeManager::kHighlightedHUDButtonThemeKey))
    HUDControlsThemeManager::RegisterTheme(HUDControlsThemeManager::kHighlightedHUDButtonThemeKey,
                                           HUDButtonTheme::Highlighted());
  HighlightedHUDButton* const buttons[] = {cutButton(), copyButton(), pasteButton()};
  for (int i = 0; i < 3; ++i)
    buttons[i]->SetThemeKey(i == inType ? HUDControlsThemeManager::kHighlightedHUDButtonThemeKey
                                        : HUDControlsThemeManager::kGradientThemeKey);
  setWindowTitleFromKeyAndAction();
}

void ClipboardNamedSwitcherWindowController::highlightedHUDButtonWillMouseDown(HighlightedHUDButton* inButton) {
  if (inButton == cutButton()) setActionType(kCut);
  if (inButton == copyButton()) setActionType(kCopy);
  if (inButton == pasteButton()) setActionType(kPaste);
}

CFStringRef ClipboardNamedSwitcherWindowController::CopyNewClipboardName(const XClipboardDataSet* inData) {
  if (inData) {
    CFContainer<CFStringRef> title(inData->CopyTitle());
    if (title.IsValid() && CFStringGetLength(title.Get()) > 0) return title.CopyRef();
  }
  CSClipboardDomain* domain = CSClipboardDomain::GetDomain();
  const int number = static_cast<int>(domain ? domain->GetCount() : 0) + 1;
  CFContainer<CFMutableStringRef> format(CreateLocalizedPrintfFormat(CFSTR("csNewClipboardTitleFormat")));
  return CFStringCreateWithFormat(kCFAllocatorDefault, NULL, format.Get(), number);
}

void ClipboardNamedSwitcherWindowController::handleAddClipboard() {
  CSClipboardDomain* domain = CSClipboardDomain::GetDomain();
  if (!domain) return;
  setReloadSelectLast(true);
  const XClipboardDataSet* current = XClipboardHistory::Get(0);
  CFContainer<CFStringRef> name(CopyNewClipboardName(current));
  if (current)
    domain->Append(CSClipboardDataSet(name.Get(), *current, NULL), kEngineAction);
  else
    domain->Append(CSClipboardDataSet(name.Get(), true, NULL), kEngineAction);
  reloadData(true);
}

void ClipboardNamedSwitcherWindowController::handleCutCopyAction(UniChar inCharacter,
                                                                 const std::vector<ViewListItem*>& inRows) {
  if (inRows.size() > 1) return;
  CutCopyState state;
  state.hasView = !inRows.empty();
  if (state.hasView) state.view = inRows.front();
  state.close = closeOnActionButton()->isChecked();
  state.seed = XClipboardHistory::GetChangeCount();
  mCutCopy = state;
  if (state.close) OrderOut();
  simulateEditKey(inCharacter, [this](bool inPosted) {
    if (!mCutCopy) return;
    if (!inPosted) return GiveUpCutCopy();
    Schedule(mCutCopyTimer, kCutCopyCheckInterval, [this] { delayedHandleCutCopyAction(); });
  });
}

void ClipboardNamedSwitcherWindowController::GiveUpCutCopy() {
  const bool close = mCutCopy && mCutCopy->close;
  mCutCopy.reset();
  // A window ordered out for closing is not left open and unseen.
  if (close) Close();
}

void ClipboardNamedSwitcherWindowController::delayedHandleCutCopyAction() {
  if (!mCutCopy) return;
  CutCopyState& state = *mCutCopy;
  if (state.hasView && (!state.view || state.view->parentWidget() != clipboardViewList())) return GiveUpCutCopy();
  CheckClipboardChanged();
  const XClipboardDataSet* current = XClipboardHistory::Get(0);
  if (!current || XClipboardHistory::GetChangeCount() == state.seed) {
    if (state.tries <= 0) return GiveUpCutCopy();
    --state.tries;
    Schedule(mCutCopyTimer, kCutCopyCheckInterval, [this] { delayedHandleCutCopyAction(); });
    return;
  }
  CSClipboardDomain* domain = CSClipboardDomain::GetDomain();
  if (!domain) return GiveUpCutCopy();
  ClipboardSwitcherViewListItemController* controller = state.hasView ? ControllerOf(state.view) : nullptr;
  if (CSClipboardDataSet* target = controller ? controller->csclipboardDataSet() : nullptr) {
    target->SetData(*current);
    domain->NoteChanged(kEngineAction);
  } else {
    setReloadSelectLast(true);
    CFContainer<CFStringRef> name(CopyNewClipboardName(current));
    domain->Append(CSClipboardDataSet(name.Get(), *current, NULL), kEngineAction);
  }
  const bool close = state.close;
  mCutCopy.reset();
  reloadData(true);
  if (close) Close();
}

void ClipboardNamedSwitcherWindowController::handleDeleteClipboardForItems(const std::vector<ViewListItem*>& inRows) {
  CSClipboardDomain* domain = CSClipboardDomain::GetDomain();
  if (!domain) return;
  for (ViewListItem* row : inRows) {
    ClipboardSwitcherViewListItemController* controller = ControllerOf(row);
    CSClipboardDataSet* dataSet = controller ? controller->csclipboardDataSet() : nullptr;
    if (!dataSet) continue;
    const CFIndex index = domain->IndexOf(dataSet);
    if (index < 0) continue;
    controller->clearClipboardDataSet();
    domain->RemoveAt(index);
    domain->NoteChanged(kEngineAction);
  }
  reloadData(true);
}

void ClipboardNamedSwitcherWindowController::reloadData(bool inAnimate) {
  ViewList* list = clipboardViewList();
  CSClipboardDomain* domain = CSClipboardDomain::GetDomain();
  if (!list) return;
  const QString search = searchField()->text();
  std::set<QString> shown;
  for (ViewListItem* row : list->Rows()) {
    ClipboardSwitcherViewListItemController* controller = ControllerOf(row);
    // Matched by identifier: an element at a reused address is never taken for the old one.
    CSClipboardDataSet* dataSet = controller && domain ? controller->csclipboardDataSet() : nullptr;
    if (!dataSet) {
      row->setDestinationIncludeState(2);
      if (controller) controller->clearClipboardDataSet();
      continue;
    }
    controller->setClipboardDataSet(dataSet);
    row->setDestinationIndex(domain->IndexOf(dataSet));
    shown.insert(controller->clipboardDataSetUID());
    controller->setDestinationIncludeStateBasedOnSearch(search, false);
  }
  ViewListItem* select = nullptr;
  const CFIndex count = domain ? domain->GetCount() : 0;
  for (CFIndex i = 0; i < count; ++i) {
    CSClipboardDataSet* element = domain->GetAt(i);
    if (shown.count(QStringFromCFString(element->GetUID()))) continue;
    ClipboardSwitcherViewListItemController* controller = ClipboardSwitcherViewListItemController::Create(this, element);
    if (!controller) continue;
    controller->view()->setDestinationIndex(i);
    controller->setDestinationIncludeStateBasedOnSearch(search, false);
    if (i == count - 1 && reloadSelectLast()) select = controller->view();
  }
  setReloadSelectLast(false);
  list->swish(inAnimate, select);
}

ClipboardSwitcherWindowController* OpenClipboardSwitcher() { return gOpenSwitcher; }

void CSShowClipboardSwitcher(int inType) {
  if (ClipboardSwitcherWindowController* open = gOpenSwitcher) {
    if (open->IsOrderedOut()) {
      open->setActionType(inType);
      open->OrderFront();
    } else if (open->actionType() == inType) {
      open->Close();
    } else {
      open->setActionType(inType);
    }
    return;
  }
  auto* controller = new ClipboardNamedSwitcherWindowController;
  gOpenSwitcher = controller;
  if (!qvcf::SafeCall("CSShowClipboardSwitcher()", [&] { controller->SetupWithActionType(inType, &gOpenSwitcher); })) {
    gOpenSwitcher = nullptr;
    delete controller;
  }
}

void CSRegisterClipboardSwitcher() {
  SetClipboardSwitcherPresenter([](UInt32 inType) { CSShowClipboardSwitcher(static_cast<int>(inType)); });
}
