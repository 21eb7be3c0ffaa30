#include "Utility/SystemDefinedKeys.h"

#include <QChar>
#include <cctype>

#include "CoreFoundation/CFData.h"
#include "CoreFoundation/CFDate.h"
#include "CFMethods/CFContainer.h"
#include "Carbon/CarbonEvents.h"
#include "Utility/SystemDefinedKeyTables.h"
#include "Carbon/TextInputSources.h"
#include "XCAF/XErrorHandler.h"

namespace {

constexpr double kLayoutCheckInterval = 5.0;

struct Keystroke {
  UInt16 keyCode;
  UInt16 modifiers;
  // For a character that only a dead key gives: what is typed after it so that its accent stands
  // alone. kNoKeyCode for every other character.
  UInt16 finishKeyCode = static_cast<UInt16>(kNoKeyCode);
  UInt16 finishModifiers = 0;
};

// Tried in this order when looking for the keystroke that types a character; the first
// combination and the lowest key code win. Command never types a character.
constexpr UInt32 kTypingCombinations[] = {
    0,
    shiftKey,
    kLevelThreeModifier,
    controlKey,
    shiftKey | kLevelThreeModifier,
    shiftKey | controlKey,
    kLevelThreeModifier | controlKey,
    shiftKey | kLevelThreeModifier | controlKey,
};

UniChar gCommandChars[256];
UniChar gPlainChars[256];
UniChar gShiftedChars[256];
UInt16 gCharToKey[65536];
Keystroke gCharToKeystroke[65536];

bool gBuiltFromLayout = false;
CFAbsoluteTime gLastLayoutCheck = 0;
CFContainer<CFStringRef> gLayoutID;

// The layout's key-layout data (the caller releases it) and whether it is another layout than
// the one the tables were built from; false when the layout has no data.
bool GetCurrentLayoutData(CFDataRef& outData, bool& outChanged) {
  outData = NULL;
  outChanged = false;
  CFContainer<CFTypeRef> source(TISCopyCurrentKeyboardLayoutInputSource());
  if (source.IsNull()) return false;
  auto inputSource = reinterpret_cast<TISInputSourceRef>(source.Get());
  auto data = static_cast<CFDataRef>(TISGetInputSourceProperty(inputSource, kTISPropertyUnicodeKeyLayoutData));
  if (!data) return false;
  outData = static_cast<CFDataRef>(CFRetain(data));
  auto name = static_cast<CFStringRef>(TISGetInputSourceProperty(inputSource, kTISPropertyInputSourceID));
  outChanged = gLayoutID.IsNull() || !name || CFStringCompare(name, gLayoutID.Get(), 0) != kCFCompareEqualTo;
  if (name) {
    gLayoutID = CFContainer<CFStringRef>(CFStringCreateCopy(NULL, name));
    XLog("Keycode", CFSTR("KLGetKeyboardLayoutProperty name gives %@, changed is %d"), name, outChanged);
  } else {
    XLog("Keycode", CFSTR("KLGetKeyboardLayoutProperty name gives UNKNOWN, changed is %d"), outChanged);
  }
  return true;
}

// One UTF-16 unit, or 0: a fixed character, else what the layout gives, a dead key its accent
// unless inLiveOnly. In display form letters are upper-case.
UniChar TranslateKeyCode(const UCKeyboardLayout* inLayout, bool inDisplay, UInt16 inKeyCode, UInt32 inModifiers,
                         bool inLiveOnly = false) {
  if (UniChar fixed = SystemDefinedKeyTables::FixedCharacter(inKeyCode)) return fixed;
  if (!inLayout) return 0;
  UInt32 deadKeyState = 0;
  UniCharCount length = 0;
  UniChar output[256];
  OSStatus err = UCKeyTranslate(inLayout, inKeyCode, inDisplay ? kUCKeyActionDisplay : kUCKeyActionDown,
                                (inModifiers >> 8) & 0xFF, LMGetKbdType() & 0xFF,
                                inLiveOnly ? 0 : kUCKeyTranslateNoDeadKeysMask, &deadKeyState, 256, &length, output);
  if (err != noErr || deadKeyState != 0 || length != 1) return 0;
  UniChar character = output[0];
  if (inDisplay && character >= 'a' && character <= 'z') character = static_cast<UniChar>(character - 'a' + 'A');
  return character;
}

bool IsKeypadKeyGiving(UInt16 inKeyCode, UniChar inCharacter) {
  const UniChar keypad = SystemDefinedKeyTables::KeypadCharacter(inKeyCode);
  return keypad && keypad == inCharacter;
}

void FillTables(const UCKeyboardLayout* inLayout) {
  for (auto& key : gCharToKey) key = kNoKeyCode;
  for (auto& keystroke : gCharToKeystroke) keystroke = {static_cast<UInt16>(kNoKeyCode), 0};

  for (UInt16 key = 0; key < 256; ++key) {
    gCommandChars[key] = TranslateKeyCode(inLayout, true, key, cmdKey);
    gPlainChars[key] = TranslateKeyCode(inLayout, true, key, 0);
    gShiftedChars[key] = TranslateKeyCode(inLayout, true, key, shiftKey);
  }

  for (UInt32 combination : kTypingCombinations) {
    for (UInt16 key = 0; key < 256; ++key) {
      const UniChar character = TranslateKeyCode(inLayout, false, key, combination, true);
      // The main keys type the digits and symbols that the keypad repeats.
      if (combination == 0 && IsKeypadKeyGiving(key, character)) continue;
      if (gCharToKeystroke[character].keyCode == kNoKeyCode)
        gCharToKeystroke[character] = {key, static_cast<UInt16>(combination)};
    }
  }
  // A dead key typed alone types nothing and changes the next character, so it types its accent
  // only with what finishes it, and only where no key types the accent by itself.
  for (UInt32 combination : kTypingCombinations) {
    for (UInt16 key = 0; key < 256; ++key) {
      const UniChar accent = TranslateKeyCode(inLayout, false, key, combination);
      if (!accent || gCharToKeystroke[accent].keyCode != kNoKeyCode) continue;
      UInt16 finishKey = 0;
      UInt32 finishState = 0;
      if (!qvtis::GetDeadKeyFinish(key, (combination >> 8) & 0xFF, finishKey, finishState)) continue;
      gCharToKeystroke[accent] = {key, static_cast<UInt16>(combination), finishKey, static_cast<UInt16>(finishState << 8)};
    }
  }
  gCharToKeystroke[10] = {36, 0};
  gCharToKeystroke[13] = {36, 0};
  gCharToKeystroke[9] = {48, 0};

  for (UInt16 key = 0; key < 256; ++key)
    if (IsKeypadKeyGiving(key, gCommandChars[key])) gCharToKey[gCommandChars[key]] = key;
  for (UInt16 key = 0; key < 256; ++key) {
    const UniChar character = gCommandChars[key];
    XLog("Keycode", CFSTR("Map Keycode %d -> ch %d"), key, character);
    if (IsKeypadKeyGiving(key, character)) {
      XLog("Keycode", CFSTR("Numberpad"));
      continue;
    }
    XLog("Keycode", CFSTR("Not Numberpad"));
    gCharToKey[character] = key;
    if (character < 127 && std::isalpha(character)) {
      const int lower = std::tolower(character);
      XLog("Keycode", CFSTR("isalpha, lower %d, control %d"), lower, character & 31);
      gCharToKey[lower] = key;
      gCharToKey[character & 31] = key;
    }
  }
}

void BuildKeyMaps() {
  const CFAbsoluteTime now = CFAbsoluteTimeGetCurrent();
  if (gBuiltFromLayout && now - gLastLayoutCheck < kLayoutCheckInterval) return;
  CFDataRef rawData = NULL;
  bool changed = false;
  const bool hasData = GetCurrentLayoutData(rawData, changed);
  CFContainer<CFDataRef> data(rawData);
  const UCKeyboardLayout* layout = NULL;
  if (hasData) {
    if (gBuiltFromLayout && !changed) {
      gLastLayoutCheck = now;
      return;
    }
    layout = data.IsValid() && CFDataGetLength(data.Get()) > 0
                 ? reinterpret_cast<const UCKeyboardLayout*>(CFDataGetBytePtr(data.Get()))
                 : NULL;
    if (gBuiltFromLayout && !layout) return;
    if (layout) {
      gBuiltFromLayout = true;
      gLastLayoutCheck = now;
    }
  }
  XLog("Keycode", layout ? CFSTR("Got uchrData") : CFSTR("Got no data"));
  FillTables(layout);
}

}  // namespace

namespace SystemDefinedKeys {

UniChar GetUniCharFromKeyCode(UInt16 inKeyCode, UniChar inDefault, bool inShifted) {
  BuildKeyMaps();
  const UniChar character =
      inShifted ? gShiftedChars[inKeyCode & 0xFF] : QChar(gPlainChars[inKeyCode & 0xFF]).toLower().unicode();
  return character ? character : inDefault;
}

UniChar GetCommandUniCharFromKeyCode(UInt16 inKeyCode, UniChar inDefault) {
  BuildKeyMaps();
  const UniChar character = gCommandChars[inKeyCode & 0xFF];
  return character ? character : inDefault;
}

UInt16 GetKeyCodeFromUniChar(UniChar inCharacter) {
  BuildKeyMaps();
  return gCharToKey[inCharacter];
}

bool GetKeyCodeAndModifiersFromUniChar(UniChar inCharacter, UInt16& outKeyCode, UInt16& outModifiers) {
  BuildKeyMaps();
  outKeyCode = gCharToKeystroke[inCharacter].keyCode;
  outModifiers = gCharToKeystroke[inCharacter].modifiers;
  return outKeyCode != kNoKeyCode;
}

bool GetDeadKeyFinishForUniChar(UniChar inCharacter, UInt16& outKeyCode, UInt16& outModifiers) {
  BuildKeyMaps();
  outKeyCode = gCharToKeystroke[inCharacter].finishKeyCode;
  outModifiers = gCharToKeystroke[inCharacter].finishModifiers;
  return outKeyCode != kNoKeyCode;
}

UniChar GetNumberPadChar(UInt16 inKeyCode) {
  BuildKeyMaps();
  return SystemDefinedKeyTables::KeypadCharacter(inKeyCode);
}

UInt16 GetFKeyCode(int inNumber) { return SystemDefinedKeyTables::FunctionKeyCode(inNumber); }

int GetFKeyNumber(UInt16 inKeyCode) { return SystemDefinedKeyTables::FunctionKeyNumber(inKeyCode); }

void ForgetLayoutForTesting() {
  gBuiltFromLayout = false;
  gLayoutID = CFContainer<CFStringRef>();
}

}  // namespace SystemDefinedKeys
