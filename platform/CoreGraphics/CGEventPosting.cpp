#include "CoreGraphics/CGEventPosting.h"

#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <optional>

#include "desktop/Desktop.h"
#include "desktop/MacKeyCodes.h"

static_assert(kEditingShortcutModifiers == qvdesktop::kEditingModifier,
              "the editing modifier is the desktop layer's one constant");

namespace {

// Where the pointer goes back to once the button that was pressed away from it is released.
std::optional<qvdesktop::Point> gReturnPoint;

qvdesktop::InputPoster* Poster() {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  return desktop ? &desktop->GetInputPoster() : nullptr;
}

qvdesktop::Point DesktopPoint(CGPoint inPoint) {
  return {static_cast<int>(std::lround(inPoint.x)), static_cast<int>(std::lround(inPoint.y))};
}

CGError Result(bool inPosted) { return inPosted ? kCGErrorSuccess : kCGErrorCannotComplete; }

}  // namespace

CGError CGPostKeyboardEvent(CGCharCode, CGKeyCode inVirtualKey, boolean_t inKeyDown) {
  qvdesktop::InputPoster* poster = Poster();
  if (!poster) return kCGErrorCannotComplete;
  return Result(poster->PostKey(inVirtualKey, inKeyDown));
}

CGError CGPostMouseEvent(CGPoint inMouseCursorPosition, boolean_t inUpdateMouseCursorPosition,
                         CGButtonCount inButtonCount, boolean_t inMouseButtonDown) {
  if (inButtonCount != 1) return kCGErrorIllegalArgument;
  qvdesktop::InputPoster* poster = Poster();
  if (!poster) return kCGErrorCannotComplete;
  const qvdesktop::Point point = DesktopPoint(inMouseCursorPosition);
  if (inMouseButtonDown) {
    gReturnPoint.reset();
    if (!inUpdateMouseCursorPosition) gReturnPoint = poster->PointerPosition();
    if (!poster->WarpPointer(point)) return kCGErrorCannotComplete;
    return Result(poster->PostButton(1, true));
  }
  // The release comes where the press was made, or where the caller says.
  if (!gReturnPoint && poster->PointerPosition() != point && !poster->WarpPointer(point)) return kCGErrorCannotComplete;
  const bool posted = poster->PostButton(1, false);
  if (gReturnPoint) poster->WarpPointer(*gReturnPoint);
  gReturnPoint.reset();
  return Result(posted);
}

namespace {

bool PostWheelLines(qvdesktop::InputPoster& inPoster, SInt32 inLines, int inPositiveButton, int inNegativeButton) {
  const int button = inLines > 0 ? inPositiveButton : inNegativeButton;
  for (SInt64 i = std::llabs(static_cast<SInt64>(inLines)); i > 0; --i)
    if (!inPoster.PostButton(button, true) || !inPoster.PostButton(button, false)) return false;
  return true;
}

}  // namespace

CGError CGPostScrollWheelEvent(CGWheelCount inWheelCount, SInt32 inWheel1, ...) {
  if (inWheelCount < 1 || inWheelCount > 2) return kCGErrorIllegalArgument;
  SInt32 wheel2 = 0;
  if (inWheelCount == 2) {
    va_list arguments;
    va_start(arguments, inWheel1);
    wheel2 = va_arg(arguments, SInt32);
    va_end(arguments);
  }
  qvdesktop::InputPoster* poster = Poster();
  if (!poster) return kCGErrorCannotComplete;
  const bool posted = PostWheelLines(*poster, inWheel1, 4, 5) && PostWheelLines(*poster, wheel2, 6, 7);
  return Result(posted);
}

CGError CGWarpMouseCursorPosition(CGPoint inNewCursorPosition) {
  qvdesktop::InputPoster* poster = Poster();
  if (!poster) return kCGErrorCannotComplete;
  return Result(poster->WarpPointer(DesktopPoint(inNewCursorPosition)));
}

namespace qvcg {

CGPoint PointerLocation() {
  qvdesktop::InputPoster* poster = Poster();
  const qvdesktop::Point point = poster ? poster->PointerPosition().value_or(qvdesktop::Point{}) : qvdesktop::Point{};
  return CGPointMake(point.x, point.y);
}

std::vector<CGKeyCode> KeysDown() {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (!desktop) return {};
  const std::vector<uint16_t> keys = desktop->GetKeyboard().PressedKeys();
  return {keys.begin(), keys.end()};
}

}  // namespace qvcg
