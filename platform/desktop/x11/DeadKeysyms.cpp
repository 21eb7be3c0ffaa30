#include "desktop/x11/DeadKeysyms.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdlib>
#include <string>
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

DeadKeyFinish FinishOfDeadKeysym(xkb_compose_table* inRules, xkb_keysym_t inKeysym) {
  const char32_t accent = SpacingAccentOfDeadKeysym(inKeysym);
  if (!accent) return DeadKeyFinish::None;
  if (!inRules) return DeadKeyFinish::Space;
  xkb_compose_state* state = xkb_compose_state_new(inRules, XKB_COMPOSE_STATE_NO_FLAGS);
  if (!state) return DeadKeyFinish::Space;
  auto composes = [&](xkb_keysym_t inNext) {
    xkb_compose_state_reset(state);
    xkb_compose_state_feed(state, inKeysym);
    xkb_compose_state_feed(state, inNext);
    return xkb_compose_state_get_status(state) == XKB_COMPOSE_COMPOSED &&
           xkb_keysym_to_utf32(xkb_compose_state_get_one_sym(state)) == accent;
  };
  // Space is what users press; the rules give some accents only twice (dead acute and space
  // compose an apostrophe).
  const DeadKeyFinish finish = composes(XKB_KEY_space) ? DeadKeyFinish::Space
                               : composes(inKeysym)    ? DeadKeyFinish::Again
                                                       : DeadKeyFinish::None;
  xkb_compose_state_unref(state);
  return finish;
}

xkb_compose_table* NewComposeRulesOfLocale(xkb_context* inContext) {
  const char* locale = nullptr;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      locale = value;
      break;
    }
  }
  return xkb_compose_table_new_from_locale(inContext, locale ? locale : "C", XKB_COMPOSE_COMPILE_NO_FLAGS);
}

}  // namespace qvdesktop::x11
