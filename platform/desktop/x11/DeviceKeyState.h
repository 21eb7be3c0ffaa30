// The keys held on the keyboards themselves: each slave keyboard of the core keyboard keeps a
// key state of its own, and posted keys come from the XTest slave alone, so the other slaves
// tell what the user's hands hold while the core keyboard shows the two combined.
#pragma once

#include <xcb/xcb.h>

#include <bitset>
#include <optional>

#include "desktop/x11/X11Connection.h"

namespace qvdesktop::x11 {

// X key codes held on the slaves of master keyboard inMaster other than XTest devices; nullopt
// when the server cannot tell (no XInput 2).
std::optional<std::bitset<256>> QueryKeysHeldOnKeyboards(X11Connection& inConnection, uint16_t inMaster);

}  // namespace qvdesktop::x11
