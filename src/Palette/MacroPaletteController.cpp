#include "Palette/MacroPaletteController.h"

#include <algorithm>
#include <cmath>

#include "CFMethods/XAssert.h"
#include "CoreFoundation/CallBarrier.h"
#include "Defines/ZXPreferenceKeys.h"
#include "Palette/PaletteWindow.h"
#include "Palette/PaletteWindowPosition.h"
#include "Triggers/MacroPaletteItem.h"
#include "Triggers/TBaseTrigger.h"
#include "Triggers/TBaseTriggerTypeManager.h"
#include "Triggers/TTriggerManagerDomain.h"
#include "XCAF/XNotificationCenter.h"

using namespace qvpalette;

namespace {

struct PartRules {
  bool visibleInList, visibleInIcon, scaledInIcon;
  CoordRule listX, listY, iconX, iconY;
};
using R = CoordRule;
// Index 0 is the window itself: its rules are never used.
constexpr PartRules kPartRules[kPartCount] = {
    {true, true, false, R::Fixed, R::Fixed, R::Fixed, R::Fixed},
    {true, true, false, R::Stretch, R::MoveWithEnd, R::Stretch, R::MoveWithEndShrink10},
    {true, false, false, R::Fixed, R::MoveWithEnd, R::Scale, R::Scale},
    {true, false, true, R::Stretch, R::MoveWithEnd, R::Scale, R::Scale},
    {true, false, false, R::MoveWithEnd, R::MoveWithEnd, R::Scale, R::Scale},
    {true, true, false, R::Stretch, R::Stretch, R::Stretch, R::StretchPlus10},
    {true, false, true, R::Stretch, R::Stretch, R::Stretch, R::Inset2},
    {false, true, false, R::Stretch, R::Stretch, R::Stretch, R::Stretch},
};
constexpr float kIconModeRadius = 3.0f;
constexpr float kIconModeAlpha = 0.9f;
const CFStringRef kAdjustedMacrosForApp = CFSTR("ZX_AdjustedMacrosForApp");

TBaseTriggerTypeManager* PaletteTriggers() {
  return TTriggerManagerDomain::GetManager(kTrigger_MacroPalette);
}

// An entry for one registered macro-palette trigger; choosing it fires the trigger.
class PaletteTriggerEntry final : public MacroPaletteItem {
 public:
  explicit PaletteTriggerEntry(UInt32 inSerial) : mSerial(inSerial) {}
  MMacro* GetMacro() const override {
    TBaseTrigger* trigger = Trigger();
    return trigger ? trigger->GetMacro() : NULL;
  }
  void Fire() override {
    if (TBaseTrigger* trigger = Trigger()) trigger->Fire();
  }

 private:
  TBaseTrigger* Trigger() const {
    TBaseTriggerTypeManager* manager = PaletteTriggers();
    return manager ? manager->GetTrigger(mSerial) : NULL;
  }
  UInt32 mSerial;
};

void AppendEntry(const UInt32& inSerial, TBaseTrigger* const& inTrigger, void* inContext) {
  if (inTrigger->IsRegistered() && inTrigger->GetMacro())
    static_cast<std::vector<MacroPaletteItem*>*>(inContext)->push_back(new PaletteTriggerEntry(inSerial));
}

void CountRegistered(const UInt32&, TBaseTrigger* const& inTrigger, void* inContext) {
  if (inTrigger->IsRegistered()) ++*static_cast<CFIndex*>(inContext);
}

float Mix(double a, double b, float p) { return float(a) + (float(b) - float(a)) * p; }

// NSAnimation's ease-in-out curve.
float EaseInOut(double t) { return float((1 - std::cos(M_PI * std::clamp(t, 0.0, 1.0))) / 2); }

}  // namespace

class MacroPaletteObserver : public XNotificationCenter {
 public:
  explicit MacroPaletteObserver(MacroPaletteController* inController) : mController(inController) {
    AddObserver(kAdjustedMacrosForApp);
  }
  void HandleNotification(CFStringRef inName, CFDictionaryRef inUserInfo) override {
    if (CFStringCompare(inName, kAdjustedMacrosForApp, 0) == kCFCompareEqualTo)
      mController->adjustedMacrosForApp();
    else
      XNotificationCenter::HandleNotification(inName, inUserInfo);
  }

 private:
  MacroPaletteController* mController;
};

void CreateMacroPalette() { MacroPaletteController::Create(); }

MacroPaletteController::MacroPaletteController() = default;

MacroPaletteController::~MacroPaletteController() {
  mObserver.reset();
  mAnimation.reset();
}

MacroPaletteController* MacroPaletteController::Create() {
  auto* controller = new MacroPaletteController;
  controller->SetupPalette();
  controller->ShowHide();
  return controller;
}

void MacroPaletteController::SetupPalette() {
  mMatrixIsDirty = true;
  Setup();
  for (int i = 0; i < kPartCount; ++i) {
    PaletteViewInfo& info = mViewInfos[size_t(i)];
    const PartRules& rules = kPartRules[i];
    info.sOriginalFrame = kPaletteForm[size_t(i)].frame;
    info.sOriginalSuperviewSize = kPaletteForm[size_t(kPaletteForm[size_t(i)].superview)].frame.size;
    info.sIsVisibleInListMode = rules.visibleInList;
    info.sIsVisibleInIconMode = rules.visibleInIcon;
    info.sIsScaledInIconMode = rules.scaledInIcon;
    info.sGetListModeX = rules.listX;
    info.sGetListModeY = rules.listY;
    info.sGetIconModeX = rules.iconX;
    info.sGetIconModeY = rules.iconY;
  }
  mPanel->setWindowTitle(QStringLiteral("%1 Macros").arg(QStringLiteral("Quorvane")));
  ResyncMatrixIfNecessary();
  SetInitialIconState();
  mMatrixIsDirty = true;
  ResyncMatrixIfNecessary();
  SetWindowPositionFromPref();
  EnableTracking(true);
  mObserver = std::make_unique<MacroPaletteObserver>(this);
}

CFIndex MacroPaletteController::LiveCounMacroPaletteItemList() const {
  CFIndex count = 0;
  if (TBaseTriggerTypeManager* manager = PaletteTriggers()) manager->ForEachTrigger(CountRegistered, &count);
  return count;
}

CFIndex MacroPaletteController::Count() const {
  return mMatrixIsDirty ? LiveCounMacroPaletteItemList() : BasePaletteController::Count();
}

void MacroPaletteController::UpdateMacroItemList(std::vector<MacroPaletteItem*>& ioList) {
  if (TBaseTriggerTypeManager* manager = PaletteTriggers()) manager->ForEachTrigger(AppendEntry, &ioList);
}

void MacroPaletteController::adjustedMacrosForApp() {
  if (mMPCState == kMPCStateList) {
    mMatrixIsDirty = false;
    ResyncMatrix();
    ResizeListWindow();
  } else {
    mMatrixIsDirty = true;
    ShowHide();
  }
}

void MacroPaletteController::ResyncMatrixIfNecessary() {
  if (!mMatrixIsDirty) return;
  mMatrixIsDirty = false;
  ResyncMatrix();
  // In the tile the whole list shrinks into the matrix's small frame.
  const CGSize desired = GetDesiredMatrixSize();
  PartState& matrix = mPanel->Part(kPartMatrix);
  matrix.scale = CGSizeMake(matrix.frame.size.width / desired.width, matrix.frame.size.height / desired.height);
}

void MacroPaletteController::SetWindowPositionFromPref() {
  CGRect stored;
  CGRect frame = mPanel->Frame();
  if (ReadWindowFrame(kPref_macroPalette_Location, stored)) {
    frame.origin.x = stored.origin.x;
    frame.origin.y = stored.origin.y + stored.size.height - frame.size.height;
  }
  mPanel->SetFrame(FrameMovedOntoScreen(frame, CurrentScreenAreas()));
}

void MacroPaletteController::SaveWindowPositionToPref() {
  // Only the tile's frame is kept: the list opens from wherever the tile is.
  if (mMPCState == kMPCStateIcon) SaveWindowFrame(kPref_macroPalette_Location, mPanel->Frame());
}

void MacroPaletteController::windowDidMove() {
  // The window's tracking follows its frame by itself.
  BasePaletteController::windowDidMove();
}

void MacroPaletteController::EnableTracking(bool inEnable) { mPanel->EnableTracking(inEnable); }

void MacroPaletteController::MouseInsideBody() {
  if (mMPCState != kMPCStateIcon) return;
  StopAnimation();
  EnableTracking(false);
  ResyncMatrixIfNecessary();
  mMPCState = kMPCStateToList;
  SetCurrentState();
  SetListFinalState();
  SetFinalVisibles();
  StartAnimation();
}

void MacroPaletteController::MouseOutsideContent() {
  if (mMPCState != kMPCStateList) return;
  StopAnimation();
  EnableTracking(false);
  mMPCState = kMPCStateToIcon;
  SetCurrentState();
  SetIconFinalState();
  StartAnimation();
}

void MacroPaletteController::StartAnimation() {
  mAnimationStart = qvcf::RunLoopMonotonicNow();
  if (!mAnimation)
    mAnimation = std::make_unique<qvcf::RunLoopTimer>(
        [this] { qvcf::SafeCall("MacroPaletteAnimation", [this] { AnimationTick(); }); });
  mAnimation->Schedule(kFrameInterval, kFrameInterval);
}

void MacroPaletteController::StopAnimation() {
  if (mAnimation) mAnimation->Cancel();
}

void MacroPaletteController::AnimationTick() {
  const double t = (qvcf::RunLoopMonotonicNow() - mAnimationStart) / kAnimationDuration;
  if (t >= 1) {
    animationDidEnd();
    return;
  }
  SetCurrentProgress(EaseInOut(t));
}

void MacroPaletteController::animationDidEnd() {
  SetCurrentProgress(1.0f);
  StopAnimation();
  mMPCState = msFinalState;
  SetFinalVisibles();
  // Turning tracking on looks where the pointer is: one that left or came in during the
  // animation starts the next one now.
  SaveWindowPositionToPref();
  EnableTracking(true);
}

void MacroPaletteController::SetInitialIconState() {
  mMPCState = kMPCStateToIcon;
  SetCurrentState();
  SetIconFinalState();
  SetCurrentProgress(1.0f);
  SetFinalVisibles();
  mMPCState = kMPCStateIcon;
}

void MacroPaletteController::SetFinalVisibles() {
  for (int i = 0; i < kPartCount; ++i) mPanel->Part(i).hidden = !mViewInfos[size_t(i)].sFinalVisible;
  mPanel->update();
}

void MacroPaletteController::SetCurrentState() {
  PaletteViewInfo& window = mViewInfos[kPartContent];
  window.sInitialFrame = mPanel->Frame();
  window.sInitialScale = CGSizeMake(1, 1);
  for (int i = 1; i < kPartCount; ++i) {
    mViewInfos[size_t(i)].sInitialFrame = mPanel->Part(i).frame;
    mViewInfos[size_t(i)].sInitialScale = mPanel->Part(i).scale;
  }
  msInitialRadius = float(mPanel->Radius());
  msInitialWindowAlpha = float(mPanel->windowOpacity());
}

void MacroPaletteController::SetFinalFramesOfParts(bool inListMode) {
  for (int i = 1; i < kPartCount; ++i) {
    PaletteViewInfo& info = mViewInfos[size_t(i)];
    const int superview = kPaletteForm[size_t(i)].superview;
    XAssert( superview < i );
    const CGSize outer = mViewInfos[size_t(superview)].sFinalFrame.size;
    const CoordRule x = inListMode ? info.sGetListModeX : info.sGetIconModeX;
    const CoordRule y = inListMode ? info.sGetListModeY : info.sGetIconModeY;
    const Span h = ApplyCoordRule(x, {float(info.sOriginalFrame.origin.x), float(info.sOriginalFrame.size.width)},
                                  float(info.sOriginalSuperviewSize.width), float(outer.width));
    const Span v = ApplyCoordRule(y, {float(info.sOriginalFrame.origin.y), float(info.sOriginalFrame.size.height)},
                                  float(info.sOriginalSuperviewSize.height), float(outer.height));
    info.sFinalFrame = CGRectMake(h.start, v.start, h.length, v.length);
    info.sFinalScale = CGSizeMake(1, 1);
    if (!inListMode && info.sIsScaledInIconMode && info.sInitialFrame.size.width > 0 &&
        info.sInitialFrame.size.height > 0)
      info.sFinalScale = CGSizeMake(info.sInitialScale.width * h.length / info.sInitialFrame.size.width,
                                    info.sInitialScale.height * v.length / info.sInitialFrame.size.height);
    info.sFinalVisible = inListMode ? info.sIsVisibleInListMode : info.sIsVisibleInIconMode;
  }
}

void MacroPaletteController::SetIconFinalState() {
  PaletteViewInfo& window = mViewInfos[kPartContent];
  window.sFinalFrame = ScaleFrameToSize(mPanel->Frame(), kIconModeSize, CurrentScreenAreas());
  window.sFinalScale = CGSizeMake(1, 1);
  window.sFinalVisible = true;
  SetFinalFramesOfParts(false);
  msFinalRadius = kIconModeRadius;
  msFinalWindowAlpha = kIconModeAlpha;
  msFinalState = kMPCStateIcon;
}

double MacroPaletteController::TitleBarHeightChange() const {
  return kPaletteForm[kPartTitleBar].frame.size.height - mPanel->Part(kPartTitleBar).frame.size.height;
}

double MacroPaletteController::WidthChange(double inWindowWidth) const {
  auto* self = const_cast<MacroPaletteController*>(this);
  const double title = GetDesiredTitleWidth() + kPaletteForm[kPartContent].frame.size.width -
                       kPaletteForm[kPartTitle].frame.size.width - inWindowWidth;
  const double entries = self->GetDesiredMatrixSize().width - mPanel->Part(kPartMatrix).frame.size.width;
  return std::ceil(float(std::max(title, entries)));
}

void MacroPaletteController::SetListFinalState() {
  const CGRect w = mPanel->Frame();
  const CGSize desired = GetDesiredMatrixSize();
  const double margin = mViewInfos[kPartMatrix].sOriginalSuperviewSize.height -
                        mViewInfos[kPartMatrix].sOriginalFrame.size.height - 4;
  const double widthChange = WidthChange(w.size.width);
  const double heightChange = std::ceil(float(TitleBarHeightChange())) +
                              std::ceil(float(desired.height - mPanel->Part(kPartMatrix).frame.size.height)) +
                              std::ceil(float(margin));
  PaletteViewInfo& window = mViewInfos[kPartContent];
  window.sFinalFrame = ScaleFrameToSize(
      w, CGSizeMake(w.size.width + widthChange, w.size.height + heightChange), CurrentScreenAreas());
  window.sFinalScale = CGSizeMake(1, 1);
  window.sFinalVisible = true;
  SetFinalFramesOfParts(true);
  msFinalRadius = float(PaletteWindow::kDefaultRadius);
  msFinalWindowAlpha = 1.0f;
  msFinalState = kMPCStateList;
}

// The same terms as the opening, so that a list whose entries did not change stays as it is,
// and one whose entries did fits them exactly.
void MacroPaletteController::ResizeListWindow() {
  const CGRect w = mPanel->Frame();
  const CGSize desired = GetDesiredMatrixSize();
  const double margin = mViewInfos[kPartMatrix].sOriginalSuperviewSize.height -
                        mViewInfos[kPartMatrix].sOriginalFrame.size.height - 4;
  const double widthChange = WidthChange(w.size.width);
  const double heightChange = std::ceil(float(TitleBarHeightChange())) +
                              std::ceil(float(desired.height - mPanel->Part(kPartMatrix).frame.size.height)) +
                              std::ceil(float(margin - (mPanel->Part(kPartBackground).frame.size.height -
                                                        mPanel->Part(kPartMatrix).frame.size.height - 4)));
  if (widthChange != 0 || heightChange != 0) {
    mViewInfos[kPartContent].sFinalFrame = ScaleFrameToSize(
        w, CGSizeMake(w.size.width + widthChange, w.size.height + heightChange), CurrentScreenAreas());
    mPanel->SetFrame(mViewInfos[kPartContent].sFinalFrame);
    SetFinalFramesOfParts(true);
    for (int i = 1; i < kPartCount; ++i) mPanel->Part(i).frame = mViewInfos[size_t(i)].sFinalFrame;
  }
  PartState& matrix = mPanel->Part(kPartMatrix);
  mPanel->SetCellSize(CGSizeMake(matrix.frame.size.width / matrix.scale.width, mPanel->CellSize().height));
  mPanel->update();
}

void MacroPaletteController::SetCurrentProgress(float inProgress) {
  for (int i = 0; i < kPartCount; ++i) {
    const PaletteViewInfo& info = mViewInfos[size_t(i)];
    const CGRect& a = info.sInitialFrame;
    const CGRect& b = info.sFinalFrame;
    const float left = Mix(a.origin.x, b.origin.x, inProgress);
    const float bottom = Mix(a.origin.y, b.origin.y, inProgress);
    const float right = Mix(a.origin.x + a.size.width, b.origin.x + b.size.width, inProgress);
    const float top = Mix(a.origin.y + a.size.height, b.origin.y + b.size.height, inProgress);
    const CGRect frame =
        CGRectMake(std::round(left), std::round(bottom), std::round(right - left), std::round(top - bottom));
    if (i == kPartContent) {
      mPanel->SetFrame(frame);
      continue;
    }
    PartState& part = mPanel->Part(i);
    if (info.sIsScaledInIconMode)
      part.scale = CGSizeMake(Mix(info.sInitialScale.width, info.sFinalScale.width, inProgress),
                              Mix(info.sInitialScale.height, info.sFinalScale.height, inProgress));
    part.frame = frame;
    if (i == kPartMatrix)
      mPanel->SetCellSize(CGSizeMake(frame.size.width / part.scale.width, mPanel->CellSize().height));
  }
  mPanel->SetRadius(Mix(msInitialRadius, msFinalRadius, inProgress));
  mPanel->setWindowOpacity(Mix(msInitialWindowAlpha, msFinalWindowAlpha, inProgress));
  // One repaint for the whole frame.
  mPanel->update();
}
