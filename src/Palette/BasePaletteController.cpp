#include "Palette/BasePaletteController.h"

#include <algorithm>
#include <cmath>

#include "CFMethods/CFContainer.h"
#include "CFMethods/XAssert.h"
#include "Carbon/CarbonEvents.h"
#include "Carbon/Icons.h"
#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/CallBarrier.h"
#include "Macros/MMacro.h"
#include "Palette/PaletteWindow.h"
#include "Triggers/MacroPaletteItem.h"
#include "Utility/ApplicationURLs.h"
#include "Utility/NSStringExtensions.h"
#include "desktop/Desktop.h"

using namespace qvpalette;

namespace {

constexpr CFStringCompareFlags kNameOrder =
    kCFCompareCaseInsensitive | kCFCompareLocalized | kCFCompareNumerically | kCFCompareForcedOrdering;

CFStringRef CopyMacroName(const MacroPaletteItem* inItem) {
  MMacro* macro = inItem->GetMacro();
  CFStringRef name = macro ? macro->GetName() : NULL;
  return name ? name : CFSTR("");
}

}  // namespace

BasePaletteController::BasePaletteController() = default;

BasePaletteController::~BasePaletteController() {
  ClearMacroItemList();
  mPanel.reset();
}

void BasePaletteController::Setup() { mPanel = std::make_unique<PaletteWindow>(this); }

CFIndex BasePaletteController::Count() const { return mMacroItemList ? CFIndex(mMacroItemList->size()) : 0; }

XIcon BasePaletteController::iconAtIndex(CFIndex inIndex) const {
  if (inIndex < 0 || inIndex >= BasePaletteController::Count()) {
    XAssert( false );
    return XIcon(kSystemIconsCreator, MakeOSType("trsh"));
  }
  MMacro* macro = (*mMacroItemList)[inIndex]->GetMacro();
  return macro ? macro->GetIcon() : XIcon();
}

QString BasePaletteController::nameAtIndex(CFIndex inIndex) const {
  if (inIndex < 0 || inIndex >= BasePaletteController::Count()) {
    XAssert( false );
    return QStringLiteral("Unknown");
  }
  CFStringRef name = CopyMacroName((*mMacroItemList)[inIndex]);
  const QString result = QStringFromCFString(name);
  CFRelease(name);
  return result;
}

void BasePaletteController::ShowHide() {
  if (!mPanel) return;
  if (Count() < 1) {
    mPanel->hide();
  } else if (!mPanel->isVisible()) {
    mPanel->show();
    mPanel->raise();
  }
}

void BasePaletteController::ClearMacroItemList() {
  if (!mMacroItemList) return;
  for (MacroPaletteItem* item : *mMacroItemList) delete item;
  mMacroItemList.reset();
}

void BasePaletteController::UpdateMacroItemList(std::vector<MacroPaletteItem*>&) { XAssert( false ); }

void BasePaletteController::ResyncMatrix() {
  ClearMacroItemList();
  mMacroItemList = std::make_unique<std::vector<MacroPaletteItem*>>();
  UpdateMacroItemList(*mMacroItemList);
  // Stable: entries of equal names keep the order they were added in.
  std::vector<std::pair<CFStringRef, MacroPaletteItem*>> named;
  for (MacroPaletteItem* item : *mMacroItemList) named.emplace_back(CopyMacroName(item), item);
  std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
    return CFStringCompare(a.first, b.first, kNameOrder) == kCFCompareLessThan;
  });
  for (size_t i = 0; i < named.size(); ++i) {
    (*mMacroItemList)[i] = named[i].second;
    CFRelease(named[i].first);
  }
  if (!mPanel) return;
  // Without entries the rows stay as they were: the window is ordered out anyway.
  const CFIndex n = Count();
  if (n < 1) return;
  std::vector<MatrixRow>& rows = mPanel->Rows();
  rows.assign(size_t(n), MatrixRow{});
  for (CFIndex i = 0; i < n; ++i) {
    CFCS name(CFStringCreateWithQString(nameAtIndex(i)));
    rows[size_t(i)].title = QStringFromCFString(NSStringZXExtension::stringWithoutSortingCharacters(name.Get()));
    rows[size_t(i)].image = iconAtIndex(i).GetImage();
  }
  mPanel->update();
}

CGSize BasePaletteController::GetDesiredMatrixSize() {
  const CFIndex n = Count();
  if (n < 1 || !mPanel) return CGSizeMake(1, 1);
  mPanel->SetCellPadding(cellPadding());
  double width = 1, height = 0;
  for (const MatrixRow& row : mPanel->Rows()) {
    const CGSize cell = mPanel->CellSizeForTitle(row.title);
    width = std::max(width, cell.width);
    height = cell.height;
  }
  mPanel->SetCellSize(CGSizeMake(mPanel->CellSize().width, height));
  return CGSizeMake(width, double(n) * height);
}

double BasePaletteController::GetDesiredTitleWidth() const {
  return mPanel ? const_cast<BasePaletteController*>(this)->drawing().GetHUDTitleWidth(mPanel->windowTitle()) : 0;
}

void BasePaletteController::ResizeWindowToContent() {
  if (!mPanel) return;
  const CGRect titleFrame = mPanel->Part(kPartTitle).frame;
  const CGRect matrixFrame = mPanel->Part(kPartMatrix).frame;
  const double titleShortfall = GetDesiredTitleWidth() - titleFrame.size.width;
  const CGSize desired = GetDesiredMatrixSize();
  const double dw = desired.width - matrixFrame.size.width;
  const double dh = desired.height - matrixFrame.size.height;
  double w = titleShortfall;
  if (std::trunc(titleShortfall) < std::trunc(dw)) w = std::trunc(dw);
  CGRect frame = mPanel->Frame();
  frame.size.width += w;
  frame.size.height += dh;
  frame.origin.y -= dh;
  mPanel->SetFrame(frame);
  mPanel->LayOutLikeForm();
  mPanel->SetCellSize(CGSizeMake(mPanel->Part(kPartMatrix).frame.size.width, mPanel->CellSize().height));
}

void BasePaletteController::PerformAction(bool inOptionHeld) {
  const int row = mPanel ? mPanel->SelectedRow() : -1;
  if (row < 0 || row >= Count()) {
    XAssert( false );
    return;
  }
  MacroPaletteItem* item = (*mMacroItemList)[size_t(row)];
  if (inOptionHeld) {
    if (MMacro* macro = item->GetMacro()) macro->EditMacro();
  } else {
    item->Fire();
  }
}

void BasePaletteController::FireMacro(int inIndex) {
  if (!mPanel) return;
  mPanel->SelectRow(inIndex);
  mOptionAtFire = false;
  if (qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop())
    mOptionAtFire = (desktop->GetKeyboard().Modifiers() & optionKey) != 0;
  if (!mFireTimer) mFireTimer = std::make_unique<qvcf::RunLoopTimer>([this] { FirePending(); });
  mFireTimer->Schedule(kFireDelay, 0);
}

void BasePaletteController::FirePending() {
  qvcf::SafeCall("BasePaletteController FireMacro", [this] { PerformAction(mOptionAtFire); });
  // The window may have closed meanwhile; the controller waited for this.
  if (mReleased) delete this;
}

void BasePaletteController::CloseWindow() {
  if (mPanel) mPanel->CloseWindowNow();
}

void BasePaletteController::LaunchZembrix() { OpenEditorApplication(); }

void BasePaletteController::windowDidMove() {
  if (mPanel && mPanel->isVisible()) SaveWindowPositionToPref();
}

void BasePaletteController::windowWillClose() {
  // The window is hidden by now; it counted as shown when the close began.
  SaveWindowPositionToPref();
  // An entry chosen just before still runs: its list stays until the controller goes.
  if (!mFireTimer || !mFireTimer->IsScheduled()) ClearMacroItemList();
  ReleaseWhenIdle();
}

void BasePaletteController::ReleaseWhenIdle() {
  if (mReleased) return;
  mReleased = true;
  if (mFireTimer && mFireTimer->IsScheduled()) {
    // The entries must stay for the pending fire: they go with the controller.
    return;
  }
  mReleaseTimer = std::make_unique<qvcf::RunLoopTimer>([this] { delete this; });
  mReleaseTimer->Schedule(0, 0);
}
