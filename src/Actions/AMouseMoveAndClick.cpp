#include "Actions/AMouseMoveAndClick.h"

#include "Carbon/EventLoopTimers.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CoreGraphics/CGDisplays.h"
#include "Utility/UCGRemoteControl.h"
#include "XCAF/XErrorHandler.h"

namespace {

const CFStringRef kActionNames[] = {CFSTR("Move"), CFSTR("Click"), CFSTR("MoveAndClick"), NULL};
const CFStringRef kRelativeNames[] = {CFSTR("Screen"), CFSTR("Window"), CFSTR("Mouse"), NULL};
const CFStringRef kCornerNames[] = {CFSTR("TopLeft"), CFSTR("TopRight"), CFSTR("BottomLeft"), CFSTR("BottomRight"), NULL};
const CFStringRef kTitleFormats[] = {CFSTR("zxMoveMouseTitleFormat"), CFSTR("zxClickMouseTitleFormat"),
                                     CFSTR("zxMoveAndClickMouseTitleFormat")};
const CFStringRef kCornerTitles[] = {CFSTR("zxMouseActionTopLeftTitle"), CFSTR("zxMouseActionTopRightTitle"),
                                     CFSTR("zxMouseActionBottomLeftTitle"), CFSTR("zxMouseActionBottomRightTitle")};

}  // namespace

void AMouseMoveAndClick::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  outDictionary->SetValue(CFSTR("Action"), kActionNames[mAction]);
  outDictionary->SetValue(CFSTR("Relative"), kRelativeNames[mRelative]);
  outDictionary->SetValue(CFSTR("RelativeCorner"), kCornerNames[mCorner]);
  outDictionary->SetValue(CFSTR("HorizontalPosition"), static_cast<SInt64>(mHorizontal));
  outDictionary->SetValue(CFSTR("VerticalPosition"), static_cast<SInt64>(mVertical));
  outDictionary->SetValue(CFSTR("Modifiers"), static_cast<SInt64>(mModifiers));
}

void AMouseMoveAndClick::LoadFromDictionary(CFDictionaryRef inDictionary) {
  mAction = static_cast<Action>(inDictionary->Get(CFSTR("Action"), kActionNames, MoveAndClick));
  mRelative = static_cast<Relative>(inDictionary->Get(CFSTR("Relative"), kRelativeNames, Window));
  mCorner = static_cast<Corner>(inDictionary->Get(CFSTR("RelativeCorner"), kCornerNames, TopLeft));
  if (!inDictionary->Get(CFSTR("HorizontalPosition"), mHorizontal)) mHorizontal = 0;
  if (!inDictionary->Get(CFSTR("VerticalPosition"), mVertical)) mVertical = 0;
  if (!inDictionary->Get(CFSTR("Modifiers"), mModifiers)) mModifiers = 0;
}

CFStringRef AMouseMoveAndClick::GetTitle() const {
  CFCS reference;
  if (mRelative == Mouse) {
    reference.Adopt(CopyLocalizedString(CFSTR("zxMouseActionCurrentPositionTitle")));
  } else {
    CFCS format(CopyLocalizedString(mRelative == Screen ? CFSTR("zxMouseActionScreenTitle")
                                                        : CFSTR("zxMouseActionWindowTitle")));
    CFCS corner(CopyLocalizedString(kCornerTitles[mCorner]));
    reference.Adopt(CreateStringWithFormat(format.Get(), corner.Get()));
  }
  CFCS format(CopyLocalizedString(kTitleFormats[mAction]));
  return CreateStringWithFormat(format.Get(), static_cast<int>(mHorizontal), static_cast<int>(mVertical),
                                reference.Get());
}

bool AMouseMoveAndClick::GetFrontWindowRect(CGRect& outRect) {
  const bool found = qvcg::GetFrontNormalWindowFrame(outRect);
  XLog("MouseMoveAndClick", CFSTR("CGSGetScreenRectForWindow returns %d window %f,%f + %f,%f"), found ? 1 : 0,
       found ? outRect.origin.x : 0.0, found ? outRect.origin.y : 0.0, found ? outRect.size.width : 0.0,
       found ? outRect.size.height : 0.0);
  return found;
}

CGPoint AMouseMoveAndClick::ComputePoint() const {
  CGPoint point;
  if (mRelative == Mouse) {
    point = qvcg::PointerLocation();
  } else {
    CGRect frame = CGRectMake(0, 0, 0, 0);
    bool found = false;
    if (mRelative == Window) {
      found = GetFrontWindowRect(frame);
      XLog("MouseMoveAndClick", CFSTR("AMouseMoveAndClick relative to %d window rectFound %f,%f + %f,%f"), found ? 1 : 0,
           frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
    }
    if (!found) {
      frame = CGDisplayBounds(CGMainDisplayID());
      XLog("MouseMoveAndClick", CFSTR("AMouseMoveAndClick relative to main screen rectFound %f,%f + %f,%f"),
           frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
    }
    point = frame.origin;
    if (mCorner == TopRight || mCorner == BottomRight) point.x += frame.size.width;
    if (mCorner == BottomLeft || mCorner == BottomRight) point.y += frame.size.height;
  }
  XLog("MouseMoveAndClick", CFSTR("AMouseMoveAndClick relative to point %f,%f"), point.x, point.y);
  point.x += mHorizontal;
  point.y += mVertical;
  XLog("MouseMoveAndClick", CFSTR("AMouseMoveAndClick adjusted to point %f,%f"), point.x, point.y);
  return point;
}

float AMouseMoveAndClick::DoAction() {
  XLog("MouseMoveAndClick", CFSTR("**IN - AMouseMoveAndClick::DoAction()"));
  const CGPoint point = ComputePoint();
  XLog("MouseMoveAndClick", CFSTR("Doing mouse action at %d ticks"), static_cast<int>(GetCurrentEventTime() * 60.0));
  SimulateMouseMoveAndClick(mModifiers, point, mAction != Click, mAction != Move);
  XLog("MouseMoveAndClick", CFSTR("**OUT - AMouseMoveAndClick::DoAction()"));
  return 2.0f;
}
