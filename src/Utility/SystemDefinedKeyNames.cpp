// Names of keys and the symbols of modifier sets, as menus, palettes and alerts show them.
#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "Carbon/CarbonEvents.h"
#include "Utility/SystemDefinedKeyTables.h"
#include "Utility/SystemDefinedKeys.h"
#include "CFMethods/XAssert.h"

namespace {

constexpr UInt16 kClearKeyCode = 71;

// The localization key of a character that has a name, NULL for one that is its own name.
CFStringRef NameKeyOfCharacter(UniChar inCharacter, UInt32 inKeyCode) {
  switch (inCharacter) {
    case 3: return CFSTR("EnterUniChar");
    case 9: return CFSTR("TabUniChar");
    case 13: return CFSTR("ReturnUniChar");
    case 27: return inKeyCode == kClearKeyCode ? CFSTR("ClearUniChar") : CFSTR("EscapeUniChar");
    case 32: return CFSTR("SpaceUniChar");
    case 127: return CFSTR("DeleteRightUniChar");
    case 8: case 0xF728: return CFSTR("DeleteUniChar");
    case 1: case 0xF729: return CFSTR("HomeUniChar");
    case 4: case 0xF72B: return CFSTR("EndUniChar");
    case 11: case 0xF72C: return CFSTR("PageUpUniChar");
    case 12: case 0xF72D: return CFSTR("PageDownUniChar");
    case 5: case 0xF746: return CFSTR("HelpUniChar");
    case 0xF73A: return CFSTR("ClearUniChar");
    case 28: case 0xF702: return CFSTR("LeftArrowUniChar");
    case 29: case 0xF703: return CFSTR("RightArrowUniChar");
    case 30: case 0xF700: return CFSTR("UpArrowUniChar");
    case 31: case 0xF701: return CFSTR("DownArrowUniChar");
    default: return NULL;
  }
}

CFStringRef CopyLongOrShortText(CFStringRef inKey, bool inLong) {
  CFCS key(CreateStringWithFormat(inLong ? CFSTR("%@Long") : CFSTR("%@Short"), inKey));
  return CopyLocalizedString(key.Get());
}

}  // namespace

namespace SystemDefinedKeys {

CFStringRef CopyModifiersString(UInt32 inModifiers) {
  // Control, option, shift, command: the order menus show them in.
  static const struct {
    UInt32 modifier;
    UniChar symbol;
  } kSymbols[] = {{controlKey, 0x2303}, {optionKey, 0x2325}, {shiftKey, 0x21E7}, {cmdKey, 0x2318}};
  CFMutableStringRef text = CreateMutableString(0);
  CFCS separator(CopyLocalizedString(CFSTR("zxModifierKeySeparator")));
  bool written = false;
  for (const auto& entry : kSymbols) {
    if (!(inModifiers & entry.modifier)) continue;
    if (written) text->Append(separator.Get());
    CFStringAppendCharacters(text, &entry.symbol, 1);
    written = true;
  }
  if (written) {
    CFCS suffix(CopyLocalizedString(CFSTR("zxModifierKeySuffix")));
    text->Append(suffix.Get());
  }
  return text;
}

CFStringRef CopyKeyName(UInt32 inHKCode, bool inLong) {
  if (inHKCode == kNoKeyCode) return CreateMutableString(0);
  XAssert( inHKCode <= 0xFF );
  const UInt16 keyCode = static_cast<UInt16>(inHKCode & 0xFF);
  if (int number = GetFKeyNumber(keyCode)) {
    CFCS prefix(CopyLocalizedString(CFSTR("zxFKeyPrefixString")));
    return CreateStringWithFormat(CFSTR("%@%d"), prefix.Get(), number);
  }
  const UniChar character = GetCommandUniCharFromKeyCode(keyCode, '?');
  CFCS name;
  if (CFStringRef nameKey = NameKeyOfCharacter(character, keyCode))
    name.Adopt(CopyLongOrShortText(nameKey, inLong));
  else
    name.Adopt(CreateStringWithUniChar(character));
  if (SystemDefinedKeyTables::KeypadCharacter(keyCode) == character) {
    CFCS format(CopyLocalizedString(inLong ? CFSTR("NumberPadFormatLong") : CFSTR("NumberPadFormatShort")));
    return CreateStringWithFormat(format.Get(), name.Get());
  }
  return name.CopyRef();
}

CFStringRef CopyHotKeyString(UInt32 inKeyCode, UInt32 inModifiers, bool inLong) {
  if (inKeyCode == kNoKeyCode) return CreateMutableString(0);
  CFMutableStringRef text = CreateMutableString(0);
  CFCS modifiers(CopyModifiersString(inModifiers));
  CFCS key(CopyKeyName(inKeyCode, inLong));
  text->Append(modifiers.Get());
  text->Append(key.Get());
  return text;
}

}  // namespace SystemDefinedKeys
