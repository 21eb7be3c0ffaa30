#include "DeadKeysyms.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <utility>

namespace qvdesktop::x11 {

char32_t SpacingAccentOfDeadKeysym(xkb_keysym_t inKeysym) {
  static constexpr std::pair<xkb_keysym_t, char32_t> kAccents[] = {
      {XKB_KEY_dead_grave, U'`'},
      {XKB_KEY_dead_acute, U'\u00b4'},
      {XKB_KEY_dead_circumflex, U'^'},
      {XKB_KEY_dead_tilde, U'~'},
      {XKB_KEY_dead_macron, U'\u00af'},
      {XKB_KEY_dead_breve, U'\u02d8'},
      {XKB_KEY_dead_abovedot, U'\u02d9'},
      {XKB_KEY_dead_diaeresis, U'\u00a8'},
      {XKB_KEY_dead_abovering, U'\u02da'},
      {XKB_KEY_dead_doubleacute, U'\u02dd'},
      {XKB_KEY_dead_caron, U'\u02c7'},
      {XKB_KEY_dead_cedilla, U'\u00b8'},
      {XKB_KEY_dead_ogonek, U'\u02db'},
      {XKB_KEY_dead_iota, U'\u037a'},
      {XKB_KEY_dead_voiced_sound, U'\u309b'},
      {XKB_KEY_dead_semivoiced_sound, U'\u309c'},
  };
  for (const auto& [keysym, accent] : kAccents)
    if (keysym == inKeysym) return accent;
  return 0;
}

}  // namespace qvdesktop::x11
