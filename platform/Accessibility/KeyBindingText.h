// The key bindings toolkits give their menu items over AT-SPI, read as a menu item's key
// equivalent: a character and the accessibility menu-item modifier mask (1 shift, 2 option,
// 4 control, 8 no command key). GTK writes "<Control><Shift>s", Qt "Ctrl+Shift+S"; the string
// may hold the three parts "mnemonic;sequence;shortcut", of which only the shortcut counts.
// Control is Control and Super is the command key, as everywhere on this desktop.
#pragma once

#include <QString>
#include <optional>

namespace qvax {

struct MenuKeyEquivalent {
  QString character;       // as the menu shows it: "S", "F5", "+"
  unsigned modifiers = 0;  // the menu-item modifier mask
  bool operator==(const MenuKeyEquivalent&) const = default;
};

std::optional<MenuKeyEquivalent> ParseKeyBinding(const QString& inBinding);

}  // namespace qvax
