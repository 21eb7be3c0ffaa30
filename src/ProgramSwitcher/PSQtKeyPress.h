// A key that reached a switcher's view through Qt, as the switchers' key commands name it. While
// a HUD holds the keyboard its keys come through the grab instead; this serves the panel when it
// has the focus without a grab.
#pragma once

#include "ProgramSwitcher/PSKeyCommands.h"

class QKeyEvent;

PSKeyPress PSKeyPressOf(const QKeyEvent& inEvent);
