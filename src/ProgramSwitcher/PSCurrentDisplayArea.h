// The area a HUD opening now may use: the display area chosen over the running desktop's screens
// and where its pointer is; none when no desktop runs.
#pragma once

#include <optional>

#include "ProgramSwitcher/PSPlacement.h"

std::optional<PSDisplayArea> PSCurrentDisplayArea(bool inUnderMouse);
