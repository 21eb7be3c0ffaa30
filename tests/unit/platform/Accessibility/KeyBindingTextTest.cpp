// Key bindings as GTK and Qt write them over AT-SPI, read as menu key equivalents.
#include <gtest/gtest.h>

#include "Accessibility/KeyBindingText.h"

namespace {

using qvax::MenuKeyEquivalent;
using qvax::ParseKeyBinding;

TEST(KeyBindingTextTest, BindingsBecomeACharacterAndTheMenuModifierMask) {
  struct Case {
    const char* binding;
    std::optional<MenuKeyEquivalent> expected;
  };
  // The mask: 1 shift, 2 option, 4 control, 8 no command key.
  const Case cases[] = {
      {"<Control>s", MenuKeyEquivalent{"S", 4 | 8}},
      {"Ctrl+S", MenuKeyEquivalent{"S", 4 | 8}},
      {"<Primary><Shift>z", MenuKeyEquivalent{"Z", 1 | 4 | 8}},
      {"Ctrl+Shift+Z", MenuKeyEquivalent{"Z", 1 | 4 | 8}},
      {"<Alt>F4", MenuKeyEquivalent{"F4", 2 | 8}},
      {"<Super>q", MenuKeyEquivalent{"Q", 0}},  // Super is the command key
      {"Meta+Alt+Q", MenuKeyEquivalent{"Q", 2}},
      {"Ctrl++", MenuKeyEquivalent{"+", 4 | 8}},
      {"F5", MenuKeyEquivalent{"F5", 8}},
      {"n;<Alt>f:n;<Control>n", MenuKeyEquivalent{"N", 4 | 8}},  // the shortcut part counts
      {"N;Alt+F:N;Ctrl+N", MenuKeyEquivalent{"N", 4 | 8}},
      {"n;<Alt>f:n;", std::nullopt},  // a mnemonic and a sequence only
      {"Alt+F:N", std::nullopt},
      {"", std::nullopt},
      {"<Control>", std::nullopt},
      {"<Bogus>s", std::nullopt},
      {"<Control s", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseKeyBinding(QString::fromUtf8(c.binding)), c.expected) << c.binding;
}

}  // namespace
