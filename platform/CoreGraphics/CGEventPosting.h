// Posting keyboard and mouse events in the shapes of Quartz event services, through the
// desktop's input poster (XTest on X11). Events go to whichever window has the keyboard focus or
// lies under the pointer, as the user's own would.
#pragma once

#include <vector>

#include "CoreFoundation/CFBase.h"
#include "CoreGraphics/CGGeometry.h"

typedef UInt16 CGCharCode;
typedef UInt16 CGKeyCode;
typedef SInt32 CGError;
typedef UInt32 CGButtonCount;
typedef UInt32 CGWheelCount;
typedef UInt32 boolean_t;

enum : CGError { kCGErrorSuccess = 0, kCGErrorFailure = 1000, kCGErrorIllegalArgument = 1001, kCGErrorCannotComplete = 1004 };

// The modifier of the editing shortcuts (cut, copy, paste, select all) that the system posts to
// the front application, as Carbon modifier bits: Control on Linux desktops, where the Mac
// uses command. Every other posted keystroke keeps its modifiers as they are.
inline constexpr UInt32 kEditingShortcutModifiers = 0x1000;

// The key code is a Mac virtual key code. The character is the Mac's hint for applications;
// on X11 the keymap alone decides what a key types, so it is not used.
CGError CGPostKeyboardEvent(CGCharCode inKeyChar, CGKeyCode inVirtualKey, boolean_t inKeyDown);
// One button, the left one. With inUpdateMouseCursorPosition false the cursor does not stay at
// the point: X11 clicks where the pointer is, so a press is made there and the pointer returns
// to where it was once that button is released.
CGError CGPostMouseEvent(CGPoint inMouseCursorPosition, boolean_t inUpdateMouseCursorPosition,
                         CGButtonCount inButtonCount, boolean_t inMouseButtonDown);
// Lines of the scroll wheels where the pointer is: wheel 1 up (positive) or down, and with two
// wheels wheel 2 left (positive) or right. Each line is one press and release of X's wheel
// buttons (4 up, 5 down, 6 left, 7 right).
CGError CGPostScrollWheelEvent(CGWheelCount inWheelCount, SInt32 inWheel1, ...);
// Moves the pointer without a motion of the user's.
CGError CGWarpMouseCursorPosition(CGPoint inNewCursorPosition);

namespace qvcg {
// Where the pointer is now, in root coordinates; the origin when the desktop cannot say.
CGPoint PointerLocation();
// Every key that is down now (Mac key codes), in one question to the server.
std::vector<CGKeyCode> KeysDown();
}  // namespace qvcg
