#include "Accessibility/KeyBindingText.h"

#include <QStringList>

namespace qvax {
namespace {

enum : unsigned { kShift = 1, kOption = 2, kControl = 4, kNoCommand = 8 };

// The modifier a name stands for; nullopt for a name that is none.
std::optional<unsigned> ModifierNamed(QString inName) {
  inName = inName.toLower();
  if (inName == "control" || inName == "ctrl" || inName == "primary" || inName == "ctl") return kControl;
  if (inName == "shift") return kShift;
  if (inName == "alt" || inName == "mod1" || inName == "option") return kOption;
  if (inName == "super" || inName == "meta" || inName == "mod4" || inName == "hyper") return 0u;
  return std::nullopt;
}

// Lowercase letters are shown capitalised, as menus show them.
QString KeyText(const QString& inKey) { return inKey.size() == 1 ? inKey.toUpper() : inKey; }

}  // namespace

std::optional<MenuKeyEquivalent> ParseKeyBinding(const QString& inBinding) {
  const QStringList parts = inBinding.split(';');
  // "mnemonic;sequence;shortcut": a mnemonic or a sequence of keys is no key equivalent.
  const QString shortcut = (parts.size() >= 3 ? parts[2] : parts.size() == 1 ? parts[0] : QString()).trimmed();
  if (shortcut.isEmpty() || shortcut.contains(':')) return std::nullopt;

  MenuKeyEquivalent key;
  bool command = false;
  unsigned mask = 0;
  QString rest = shortcut;
  if (rest.startsWith('<')) {
    while (rest.startsWith('<')) {
      const qsizetype end = rest.indexOf('>');
      if (end < 0) return std::nullopt;
      const QString name = rest.mid(1, end - 1);
      const auto modifier = ModifierNamed(name);
      if (!modifier) return std::nullopt;
      if (*modifier == 0) command = true;
      mask |= *modifier;
      rest = rest.mid(end + 1);
    }
  } else {
    // "Ctrl+Shift+S"; a key that is "+" itself ends the text ("Ctrl++").
    while (true) {
      const qsizetype plus = rest.indexOf('+', 1);
      if (plus < 0) break;
      const auto modifier = ModifierNamed(rest.left(plus));
      if (!modifier) return std::nullopt;
      if (*modifier == 0) command = true;
      mask |= *modifier;
      rest = rest.mid(plus + 1);
    }
  }
  if (rest.isEmpty()) return std::nullopt;
  key.character = KeyText(rest);
  key.modifiers = mask | (command ? 0u : unsigned(kNoCommand));
  return key;
}

}  // namespace qvax
