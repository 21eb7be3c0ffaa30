// The dead keysyms of xkb and the spacing characters of their accents, as a key name shows them.
#pragma once

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include "desktop/Desktop.h"

namespace qvdesktop::x11 {

// ´ for dead_acute, ^ for dead_circumflex, …; 0 for a keysym that is not a dead key or whose
// accent has no spacing form.
char32_t SpacingAccentOfDeadKeysym(xkb_keysym_t inKeysym);

// What, after the dead keysym, composes its spacing accent under these compose rules: space
// first, else the dead key again. Without rules (no table for the locale) clients do not compose
// and the dead key types nothing; space is then the user's habit and as good as any.
DeadKeyFinish FinishOfDeadKeysym(xkb_compose_table* inRules, xkb_keysym_t inKeysym);

// The compose rules of the user's locale (LC_ALL, LC_CTYPE, LANG, else C), nullptr when it has
// none. The caller unrefs them.
xkb_compose_table* NewComposeRulesOfLocale(xkb_context* inContext);

}  // namespace qvdesktop::x11
