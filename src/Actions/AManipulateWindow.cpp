#include "Actions/AManipulateWindow.h"

#include <optional>
#include <vector>

#include "CFMethods/CFFunctions.h"
#include "CFMethods/XAssert.h"
#include "CoreFoundation/CFQt.h"
#include "desktop/Desktop.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XException.h"

namespace {

const CFStringRef kActionNames[] = {
    CFSTR("ResizeWindowByPercent"), CFSTR("ResizeWindowBy"), CFSTR("ResizeWindowTo"), CFSTR("MoveWindowBy"),
    CFSTR("MoveWindowTo"),          CFSTR("CloseWindow"),    CFSTR("ZoomWindow"),     CFSTR("CenterWindow"),
    CFSTR("MinimizeWindow"),        CFSTR("SelectWindow"),
};
const CFStringRef kActionFormatKeys[] = {
    CFSTR("aManipulateWindow_ResizePercentFormat"), CFSTR("aManipulateWindow_ResizePixelsFormat"),
    CFSTR("aManipulateWindow_ResizeToPixelsFormat"), CFSTR("aManipulateWindow_MoveRelativeFormat"),
    CFSTR("aManipulateWindow_MoveAbsoluteFormat"),   CFSTR("aManipulateWindow_CloseFormat"),
    CFSTR("aManipulateWindow_ZoomFormat"),           CFSTR("aManipulateWindow_CenterFormat"),
    CFSTR("aManipulateWindow_MinimizeFormat"),       CFSTR("aManipulateWindow_SelectFormat"),
};
const CFStringRef kTargetingNames[] = {CFSTR("FrontWindow"), CFSTR("NamedWindow"), CFSTR("WindowNameContaining")};

template <size_t N>
SInt32 IndexOfName(CFDictionaryRef inDictionary, CFStringRef inKey, const CFStringRef (&inNames)[N]) {
  CFStringRef name;
  if (!inDictionary->Get(inKey, name)) return -1;
  for (size_t i = 0; i < N; ++i)
    if (CFStringCompare(name, inNames[i], 0) == kCFCompareEqualTo) return static_cast<SInt32>(i);
  return -1;
}

bool IsResize(SInt32 inAction) {
  return inAction == AManipulateWindow::kResizeWindowBy || inAction == AManipulateWindow::kResizeWindowTo;
}
bool IsMove(SInt32 inAction) {
  return inAction == AManipulateWindow::kMoveWindowBy || inAction == AManipulateWindow::kMoveWindowTo;
}

// The screen the frame overlaps most; the primary one when it overlaps none.
qvdesktop::Rect DisplayForCentring(qvdesktop::ScreenList& inScreens, const qvdesktop::Rect& inFrame) {
  const std::vector<qvdesktop::Screen> screens = inScreens.Screens();
  std::optional<qvdesktop::Rect> best;
  float bestArea = 0;
  for (const qvdesktop::Screen& screen : screens) {
    const qvdesktop::Rect overlap = screen.frame.Intersected(inFrame);
    if (overlap.IsEmpty()) continue;
    const float area = static_cast<float>(overlap.width) * static_cast<float>(overlap.height);
    if (area > bestArea) {
      bestArea = area;
      best = screen.frame;
    }
  }
  if (best) return *best;
  for (const qvdesktop::Screen& screen : screens)
    if (screen.primary) return screen.frame;
  return screens.empty() ? qvdesktop::Rect{} : screens.front().frame;
}

void Manipulate(qvdesktop::Desktop& inDesktop, qvdesktop::WindowId inWindow, SInt32 inAction, SInt32 inH, SInt32 inV) {
  qvdesktop::WindowActions& actions = inDesktop.GetWindowActions();
  auto frame = [&] { return inDesktop.GetWindowList().Frame(inWindow); };
  switch (inAction) {
    case AManipulateWindow::kResizeWindowByPercent:
      if (auto f = frame()) {
        const float h = static_cast<float>(inH) / 100.0f, v = static_cast<float>(inV) / 100.0f;
        actions.MoveResize(inWindow, std::nullopt,
                           qvdesktop::Size{static_cast<int>(f->width * h), static_cast<int>(f->height * v)});
      }
      break;
    case AManipulateWindow::kResizeWindowBy:
      if (auto f = frame()) actions.MoveResize(inWindow, std::nullopt, qvdesktop::Size{f->width + inH, f->height + inV});
      break;
    case AManipulateWindow::kResizeWindowTo:
      actions.MoveResize(inWindow, std::nullopt, qvdesktop::Size{inH, inV});
      break;
    case AManipulateWindow::kMoveWindowBy:
      if (auto f = frame()) actions.MoveResize(inWindow, qvdesktop::Point{f->x + inH, f->y + inV}, std::nullopt);
      break;
    case AManipulateWindow::kMoveWindowTo:
      actions.MoveResize(inWindow, qvdesktop::Point{inH, inV}, std::nullopt);
      break;
    case AManipulateWindow::kCloseWindow:
      actions.Close(inWindow);
      break;
    case AManipulateWindow::kZoomWindow:
      actions.ToggleMaximized(inWindow);
      break;
    case AManipulateWindow::kCenterWindow:
      if (auto f = frame()) {
        const qvdesktop::Rect display = DisplayForCentring(inDesktop.GetScreenList(), *f);
        const float x = static_cast<float>(display.width - f->width) / 2.0f + static_cast<float>(display.x);
        const float y = static_cast<float>(display.height - f->height) / 2.0f + static_cast<float>(display.y);
        actions.MoveResize(inWindow, qvdesktop::Point{static_cast<int>(x), static_cast<int>(y)}, std::nullopt);
      }
      break;
    case AManipulateWindow::kMinimizeWindow:
      if (auto info = inDesktop.GetWindowList().Window(inWindow)) {
        if (info->state.minimized)
          actions.Restore(inWindow);
        else
          actions.Iconify(inWindow);
      }
      break;
    case AManipulateWindow::kSelectWindow:
      actions.Activate(inWindow, 1.0, [](bool) {});
      break;
    default:
      break;
  }
}

}  // namespace

AManipulateWindow::AManipulateWindow()
    : mAction(kResizeWindowByPercent), mTargeting(kFrontWindow), mWindowName(CFSTR("")), mHorizontal(125), mVertical(125) {}

AManipulateWindow::AManipulateWindow(const AManipulateWindow& inOther)
    : HBaseAction(inOther),
      mAction(inOther.mAction),
      mTargeting(inOther.mTargeting),
      mWindowName(inOther.mWindowName),
      mHorizontal(inOther.mHorizontal),
      mVertical(inOther.mVertical) {}

void AManipulateWindow::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  outDictionary->SetValue(CFSTR("Targeting"), kTargetingNames[mTargeting >= 0 && mTargeting <= 2 ? mTargeting : 0]);
  outDictionary->SetValue(CFSTR("Action"), kActionNames[mAction >= 0 && mAction <= 9 ? mAction : 0]);
  outDictionary->SetValue(CFSTR("WindowName"), mWindowName.Get());
  outDictionary->SetValue(CFSTR("Horizontal"), static_cast<SInt64>(mHorizontal));
  outDictionary->SetValue(CFSTR("Vertical"), static_cast<SInt64>(mVertical));
}

void AManipulateWindow::LoadFromDictionary(CFDictionaryRef inDictionary) {
  SInt32 value = IndexOfName(inDictionary, CFSTR("Targeting"), kTargetingNames);
  XThrowIfNot(value >= 0);
  mTargeting = value;
  value = IndexOfName(inDictionary, CFSTR("Action"), kActionNames);
  XThrowIfNot(value >= 0);
  mAction = value;
  CFStringRef name;
  mWindowName = CFCS(CFStringCreateCopy(kCFAllocatorDefault, inDictionary->Get(CFSTR("WindowName"), name) ? name : CFSTR("")));
  if (!inDictionary->Get(CFSTR("Horizontal"), mHorizontal)) mHorizontal = 0;
  if (!inDictionary->Get(CFSTR("Vertical"), mVertical)) mVertical = 0;
}

void AManipulateWindow::SetTargeting(SInt32 inTargeting, CFStringRef inName) {
  mTargeting = inTargeting;
  if (inTargeting == kFrontWindow) {
    mWindowName = CFCS(CFStringCreateCopy(kCFAllocatorDefault, CFSTR("")));
    return;
  }
  XAssert( inName );
  mWindowName = CFCS(CFStringCreateCopy(kCFAllocatorDefault, inName ? inName : CFSTR("")));
}

HBaseAction* AManipulateWindow::MergeWith(const HBaseAction* action) const {
  XAssert( action );
  const auto* next = dynamic_cast<const AManipulateWindow*>(action);
  if (!next || mTargeting != kFrontWindow || next->mTargeting != kFrontWindow) return NULL;
  const bool resizes = IsResize(mAction) && IsResize(next->mAction);
  const bool moves = IsMove(mAction) && IsMove(next->mAction);
  if (!resizes && !moves) return NULL;
  auto* merged = new AManipulateWindow(*this);
  if (next->mAction == kResizeWindowTo || next->mAction == kMoveWindowTo) {
    merged->mAction = next->mAction;
    merged->SetHorizontalAndVertical(next->mHorizontal, next->mVertical);
  } else {
    merged->SetHorizontalAndVertical(mHorizontal + next->mHorizontal, mVertical + next->mVertical);
  }
  return merged;
}

CFStringRef AManipulateWindow::GetTitle() const {
  CFCS window;
  if (mTargeting == kFrontWindow) {
    window = CFCS(CopyLocalizedString(CFSTR("aManipulateWindow_FrontWindowName")));
  } else {
    CFCS format(CopyLocalizedString(mTargeting == kNamedWindow ? CFSTR("aManipulateWindow_NamedWindowFormat")
                                                               : CFSTR("aManipulateWindow_WindowWithNNameContainingFormat")));
    window = CFCS(CreateStringWithFormat(format.Get(), mWindowName.Get()));
  }
  CFCS format(CopyLocalizedString(kActionFormatKeys[mAction >= 0 && mAction <= 9 ? mAction : kSelectWindow]));
  if (mAction >= kResizeWindowByPercent && mAction <= kMoveWindowTo)
    return CreateStringWithFormat(format.Get(), window.Get(), static_cast<int>(mHorizontal), static_cast<int>(mVertical));
  return CreateStringWithFormat(format.Get(), window.Get());
}

float AManipulateWindow::DoAction() {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (!desktop || !desktop->IsConnected()) {
    XLog("always", CFSTR("Manipulate Window action required Universal Access which is disabled"));
    return 0.0f;
  }
  qvdesktop::ApplicationList& applications = desktop->GetApplicationList();
  const std::optional<qvdesktop::RunningApplication> front = applications.Application(applications.FrontApplication());
  if (!front || front->windows.empty()) return 0.0f;

  if (mTargeting == kFrontWindow) {
    // The focused window when it is the front application's, else its front-most one.
    qvdesktop::WindowId window = front->windows.front();
    const qvdesktop::WindowId active = desktop->GetWindowList().ActiveWindow();
    for (qvdesktop::WindowId candidate : front->windows)
      if (candidate == active) window = active;
    Manipulate(*desktop, window, mAction, mHorizontal, mVertical);
    return 5.0f;
  }

  const QString name = QStringFromCFString(mWindowName.Get());
  bool matched = false;
  for (qvdesktop::WindowId window : front->windows) {
    const std::optional<qvdesktop::WindowInfo> info = desktop->GetWindowList().Window(window);
    if (!info || info->title.empty()) continue;
    const QString title = QString::fromStdString(info->title);
    const bool matches = mTargeting == kNamedWindow ? title == name : title.contains(name, Qt::CaseSensitive);
    if (!matches) continue;
    matched = true;
    Manipulate(*desktop, window, mAction, mHorizontal, mVertical);
  }
  return matched ? 10.0f : 0.0f;
}
