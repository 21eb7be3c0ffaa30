#include "Carbon/TextInputSources.h"

#include <string>

#include "CoreFoundation/CFData.h"
#include "CoreFoundation/CFDictionary.h"
#include "desktop/Desktop.h"
#include "desktop/MacKeyCodes.h"

const CFStringRef kTISPropertyInputSourceID = CFSTR("TISPropertyInputSourceID");
const CFStringRef kTISPropertyUnicodeKeyLayoutData = CFSTR("TISPropertyUnicodeKeyLayoutData");

namespace {

constexpr uint16_t kMacKeypadEnter = 76;
constexpr uint16_t kMacSpace = 49;
constexpr UniChar kEnterCharacter = 3;

// Carbon modifier bits from the key-translation modifier state (Carbon bits shifted right by 8,
// right-hand keys in the bits above the four).
uint32_t DesktopModifiers(UInt32 inModifierKeyState) {
  uint32_t modifiers = 0;
  if (inModifierKeyState & (0x02 | 0x20)) modifiers |= qvdesktop::kModifierShift;
  if (inModifierKeyState & (0x08 | 0x40)) modifiers |= qvdesktop::kModifierOption;
  if (inModifierKeyState & (0x10 | 0x80)) modifiers |= qvdesktop::kModifierControl;
  return modifiers;
}

char32_t KeyCharacter(qvdesktop::Keyboard& inKeyboard, uint16_t inMacKey, uint32_t inModifiers) {
  char32_t character = inKeyboard.Character(inMacKey, inModifiers);
  if (inMacKey == kMacKeypadEnter && character == U'\r') character = kEnterCharacter;
  return character;
}

}  // namespace

TISInputSourceRef TISCopyCurrentKeyboardLayoutInputSource() {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (!desktop || !desktop->IsConnected()) return NULL;
  const std::string id = desktop->GetKeyboard().Layout().id;
  CFMutableDictionaryRef source =
      CFDictionaryCreateMutable(NULL, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  // The data is the layout's name with its terminating zero: never empty.
  CFDataRef data = CFDataCreate(NULL, reinterpret_cast<const UInt8*>(id.c_str()), static_cast<CFIndex>(id.size() + 1));
  CFDictionarySetValue(source, kTISPropertyUnicodeKeyLayoutData, data);
  CFRelease(data);
  if (!id.empty()) {
    CFStringRef name = CFStringCreateWithCString(NULL, id.c_str(), kCFStringEncodingUTF8);
    CFDictionarySetValue(source, kTISPropertyInputSourceID, name);
    CFRelease(name);
  }
  return reinterpret_cast<TISInputSourceRef>(source);
}

void* TISGetInputSourceProperty(TISInputSourceRef inSource, CFStringRef inPropertyKey) {
  if (!inSource || !inPropertyKey) return NULL;
  return const_cast<void*>(CFDictionaryGetValue(reinterpret_cast<CFDictionaryRef>(inSource), inPropertyKey));
}

OSStatus UCKeyTranslate(const UCKeyboardLayout* inKeyLayout, UInt16 inVirtualKeyCode, UInt16 inKeyAction,
                        UInt32 inModifierKeyState, UInt32, OptionBits inKeyTranslateOptions, UInt32* ioDeadKeyState,
                        UniCharCount inMaxStringLength, UniCharCount* outActualStringLength,
                        UniChar outUnicodeString[]) {
  if (!inKeyLayout || !ioDeadKeyState || !outActualStringLength || (inMaxStringLength && !outUnicodeString))
    return paramErr;
  *outActualStringLength = 0;
  if (inKeyAction == kUCKeyActionUp) return noErr;
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (!desktop) return paramErr;
  *ioDeadKeyState = 0;
  const uint32_t modifiers = DesktopModifiers(inModifierKeyState);
  char32_t character = KeyCharacter(desktop->GetKeyboard(), inVirtualKeyCode, modifiers);
  if (!character) {
    const char32_t accent = desktop->GetKeyboard().DeadKeyAccent(inVirtualKeyCode, modifiers);
    if (inKeyTranslateOptions & kUCKeyTranslateNoDeadKeysMask)
      character = accent;
    else
      *ioDeadKeyState = accent;
  }
  if (!character) return noErr;
  UniChar units[2];
  UniCharCount count = 1;
  if (character > 0xFFFF) {
    character -= 0x10000;
    units[0] = static_cast<UniChar>(0xD800 + (character >> 10));
    units[1] = static_cast<UniChar>(0xDC00 + (character & 0x3FF));
    count = 2;
  } else {
    units[0] = static_cast<UniChar>(character);
  }
  if (count > inMaxStringLength) return kUCOutputBufferTooSmall;
  for (UniCharCount i = 0; i < count; ++i) outUnicodeString[i] = units[i];
  *outActualStringLength = count;
  return noErr;
}

UInt8 LMGetKbdType() { return 0; }

namespace qvtis {

UInt16 LevelThreeKeyCode() {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  return desktop ? desktop->GetKeyboard().LevelThreeKey() : qvdesktop::kNoKeyCode;
}

bool GetDeadKeyFinish(UInt16 inKeyCode, UInt32 inModifierKeyState, UInt16& outKeyCode, UInt32& outModifierKeyState) {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (!desktop) return false;
  switch (desktop->GetKeyboard().FinishOfDeadKey(inKeyCode, DesktopModifiers(inModifierKeyState))) {
    case qvdesktop::DeadKeyFinish::None: return false;
    case qvdesktop::DeadKeyFinish::Space:
      outKeyCode = kMacSpace;
      outModifierKeyState = 0;
      return true;
    case qvdesktop::DeadKeyFinish::Again:
      outKeyCode = inKeyCode;
      outModifierKeyState = inModifierKeyState;
      return true;
  }
  return false;
}

}  // namespace qvtis
