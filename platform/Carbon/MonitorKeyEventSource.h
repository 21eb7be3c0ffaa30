// Feeds the event monitor target with the keys the desktop's key monitor sees, whichever client
// they go to: kEventRawKeyDown, kEventRawKeyRepeat and kEventRawKeyUp of class
// kEventClassKeyboard, with kEventParamKeyCode (the Mac key code) and kEventParamKeyModifiers
// (Carbon bits), both typeUInt32, and kEventMouseDown of kEventClassMouse for every button
// press, without parameters. Watching every key costs a message from the display server per
// key, so the feed runs only while it is needed: from the first acquire to the last release, on
// the desktop that was current at the first acquire. The events are sent synchronously, as the
// desktop reports each key.
#pragma once

#include "CoreFoundation/CFBase.h"

void AcquireMonitorKeyEvents();
// One release per acquire; an unmatched release changes nothing.
void ReleaseMonitorKeyEvents();

// Whether another program holds an active grab of the keyboard now (a password prompt, a screen
// locker): what it is typed is for it alone. Takes and lets go of the keyboard to find out, so
// it is for occasional use, not for every key.
bool KeyboardHeldByOtherProgram();

// The keyboard modifiers held now (Carbon bits), as the desktop's server has them; 0 without a
// desktop.
UInt32 GetCurrentKeyModifiers();
