// The dead keysyms of xkb and the spacing characters of their accents, as a key name shows them.
#pragma once

#include <xkbcommon/xkbcommon.h>

namespace qvdesktop::x11 {

// ´ for dead_acute, ^ for dead_circumflex, …; 0 for a keysym that is not a dead key or whose
// accent has no spacing form.
char32_t SpacingAccentOfDeadKeysym(xkb_keysym_t inKeysym);

}  // namespace qvdesktop::x11
