#include "Utility/ZXSwitcherWindowKeys.h"

#include <QList>
#include <array>

#include "CFMethods/CFContainer.h"
#include "CFMethods/XAssert.h"
#include "CoreFoundation/CFQt.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/ZXPreferences.h"

namespace {

struct KeySet {
  const PrefID& pref;
  const char16_t* defaults;
};

// In the order of SwitcherWindowKey.
const std::array<KeySet, kSwitcherWindowKeyCount> kKeySets = {{
    {kPref_AppQuitChar, u"q\x08\x7F"},
    {kPref_AppHideChar, u"shw"},
    {kPref_AppLaunchChar, u"zl"},
    {kPref_AppDisplayChar, u"do"},
    {kPref_WindowCloseChar, u"qw\x08\x7F"},
    {kPref_WindowMinimizeChar, u"shm\\/"},
    {kPref_SelectCurrentChar, u"c=+"},
    {kPref_SelectFinderChar, u"f"},
    {kPref_ToggleLaunchableChar, u"a"},
    {kPref_ToggleExcludedChar, u"e"},
    {kPref_ToggleRecentUniChar, u"j"},
    {kPref_NextUniChar, u""},
    {kPref_PreviousUniChar, u"`"},
    {kPref_ForceQuitUniChar, u"k"},
    {kPref_GetInfoUniChar, u"i"},
    {kPref_RevealUniChar, u"r"},
}};

struct LoadedSets {
  bool loaded = false;
  // Each set as the characters it holds, upper-cased once.
  std::array<QList<char32_t>, kSwitcherWindowKeyCount> upper;
  std::array<QString, kSwitcherWindowKeyCount> text;
};

LoadedSets& Sets() {
  static LoadedSets sSets;
  return sSets;
}

QString DefaultOf(int inIndex) { return QString::fromUtf16(kKeySets[inIndex].defaults); }

qsizetype CharacterCount(const QString& inText) { return inText.toUcs4().size(); }

void Store(int inIndex, const QString& inText) {
  LoadedSets& sets = Sets();
  sets.text[inIndex] = inText;
  sets.upper[inIndex].clear();
  for (char32_t c : inText.toUcs4()) sets.upper[inIndex].append(QChar::toUpper(c));
}

}  // namespace

void SetSwitcherWindowKeyPreference(SwitcherWindowKey inKey, const QString& inCharacters) {
  XAssert( CharacterCount(inCharacters) <= kMaxSwitcherWindowKeyChars );
  CFContainer<CFStringRef> text(CFStringCreateWithQString(inCharacters));
  ZXPreferences::SetString(kKeySets[inKey].pref, text.Get());
}

void LoadSwitcherWindowKeys() {
  LoadedSets& sets = Sets();
  if (sets.loaded) return;
  sets.loaded = true;
  int version = kDefault_ResetUnifiedCharPreferences;
  ZXPreferences::GetInt(kPref_ResetUnifiedCharPreferences, &version, kDefault_ResetUnifiedCharPreferences);
  const bool reset = version != kSwitcherWindowKeysVersion;
  if (reset) ZXPreferences::SetInt(kPref_ResetUnifiedCharPreferences, kSwitcherWindowKeysVersion);
  for (int i = 0; i < kSwitcherWindowKeyCount; ++i) {
    CFContainer<CFStringRef> stored;
    QString value;
    const bool found = !reset && ZXPreferences::GetString(kKeySets[i].pref, stored, NULL) == noErr && stored.IsValid();
    if (found) value = QStringFromCFString(stored.Get());
    if (!found || CharacterCount(value) > kMaxSwitcherWindowKeyChars) {
      value = DefaultOf(i);
      SetSwitcherWindowKeyPreference(static_cast<SwitcherWindowKey>(i), value);
    }
    Store(i, value);
  }
  if (sets.text[kAppQuitKey] == QStringLiteral("?") && sets.text[kAppLaunchKey] == QStringLiteral("?")) {
    for (int i = 0; i < kSwitcherWindowKeyCount; ++i) {
      Store(i, DefaultOf(i));
      SetSwitcherWindowKeyPreference(static_cast<SwitcherWindowKey>(i), DefaultOf(i));
    }
  }
}

bool SwitcherWindowKeyMatches(SwitcherWindowKey inKey, UniChar inChar) {
  LoadSwitcherWindowKeys();
  // Half of a surrogate pair is no character of its own.
  if (QChar::isSurrogate(inChar)) return false;
  return Sets().upper[inKey].contains(QChar::toUpper(char32_t(inChar)));
}

QString SwitcherWindowKeyCharacters(SwitcherWindowKey inKey) {
  LoadSwitcherWindowKeys();
  return Sets().text[inKey];
}

void ResetSwitcherWindowKeysForTesting() { Sets() = LoadedSets(); }

bool IsAppQuitChar(UniChar inChar) { return SwitcherWindowKeyMatches(kAppQuitKey, inChar); }
bool IsAppHideChar(UniChar inChar) { return SwitcherWindowKeyMatches(kAppHideKey, inChar); }
bool IsAppLaunchChar(UniChar inChar) { return SwitcherWindowKeyMatches(kAppLaunchKey, inChar); }
bool IsAppDisplayChar(UniChar inChar) { return SwitcherWindowKeyMatches(kAppDisplayKey, inChar); }
bool IsWindowCloseChar(UniChar inChar) { return SwitcherWindowKeyMatches(kWindowCloseKey, inChar); }
bool IsWindowMinimizeChar(UniChar inChar) { return SwitcherWindowKeyMatches(kWindowMinimizeKey, inChar); }
bool IsSelectCurrentChar(UniChar inChar) { return SwitcherWindowKeyMatches(kSelectCurrentKey, inChar); }
bool IsSelectFinderChar(UniChar inChar) { return SwitcherWindowKeyMatches(kSelectFinderKey, inChar); }
bool IsToggleLaunchableChar(UniChar inChar) { return SwitcherWindowKeyMatches(kToggleLaunchableKey, inChar); }
bool IsToggleExcludedChar(UniChar inChar) { return SwitcherWindowKeyMatches(kToggleExcludedKey, inChar); }
bool IsToggleRecentChar(UniChar inChar) { return SwitcherWindowKeyMatches(kToggleRecentKey, inChar); }
bool IsNextChar(UniChar inChar) { return SwitcherWindowKeyMatches(kNextKey, inChar); }
bool IsPreviousChar(UniChar inChar) { return SwitcherWindowKeyMatches(kPreviousKey, inChar); }
bool IsForceQuitChar(UniChar inChar) { return SwitcherWindowKeyMatches(kForceQuitKey, inChar); }
bool IsGetInfoChar(UniChar inChar) { return SwitcherWindowKeyMatches(kGetInfoKey, inChar); }
bool IsRevealChar(UniChar inChar) { return SwitcherWindowKeyMatches(kRevealKey, inChar); }
