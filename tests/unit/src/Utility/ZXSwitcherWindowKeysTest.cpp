// The switcher window keys: typed characters against the sets, the first load's repairs of
// the preferences, and the reset that "?" asks for.
#include <gtest/gtest.h>

#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFQt.h"
#include "Defines/ZXPreferenceKeys.h"
#include "Utility/ZXSwitcherWindowKeys.h"
#include "XCAF/ZXPreferences.h"
#include "support/SwitcherWindowKeysTestSupport.h"

namespace {

class ZXSwitcherWindowKeysTest : public SwitcherWindowKeysTest {
 protected:
  static void Store(const PrefID& inPref, const QString& inValue) {
    CFCS text(CFStringCreateWithQString(inValue));
    ZXPreferences::SetString(inPref, text.Get());
  }
  static QString Stored(const PrefID& inPref) {
    CFContainer<CFStringRef> text;
    if (ZXPreferences::GetString(inPref, text, NULL) != noErr || !text.IsValid()) return QStringLiteral("<none>");
    return QStringFromCFString(text.Get());
  }
  static void StoreCurrentLayout() { ZXPreferences::SetInt(kPref_ResetUnifiedCharPreferences, kSwitcherWindowKeysVersion); }
};

TEST_F(ZXSwitcherWindowKeysTest, TypedCharactersMatchTheSetAsCharactersIgnoringCase) {
  const struct {
    QString set;
    UniChar typed;
    bool matches;
  } cases[] = {
      {"x", u'x', true},
      {"x", u'X', true},
      {"X", u'x', true},
      {"x", u'q', false},
      {"", u'x', false},
      {"q\x08\x7F", 0x7F, true},
      {"q\x08\x7F", 0x08, true},
      // Characters beyond ASCII are characters, never bytes of their UTF-8 form.
      {"é", u'é', true},
      {"é", u'É', true},
      {"ß", 0xC3, false},      // the lead byte of ß
      {"é", 0xA9, false},      // its second byte
      {"Ωж", u'ω', true},
      {"Ωж", u'Ж', true},
      {"ÿ", 0x178, true},      // Ÿ, whose upper case lies beyond 255
      {"😀", 0xD83D, false},   // half of a surrogate pair is no character
      {"x😀", u'x', true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.set.toStdString() << " typed U+" << std::hex << c.typed);
    ResetSwitcherWindowKeysForTesting();
    StoreCurrentLayout();
    Store(kPref_AppQuitChar, c.set);
    EXPECT_EQ(IsAppQuitChar(c.typed), c.matches);
  }
}

TEST_F(ZXSwitcherWindowKeysTest, AFreshDomainTakesEveryDefaultAndWritesItWithTheLayout) {
  EXPECT_TRUE(IsAppQuitChar(u'Q'));
  EXPECT_TRUE(IsWindowMinimizeChar(u'\\'));
  EXPECT_TRUE(IsPreviousChar(u'`'));
  EXPECT_FALSE(IsNextChar(u'n'));
  int version = 0;
  ZXPreferences::GetInt(kPref_ResetUnifiedCharPreferences, &version, 0);
  EXPECT_EQ(version, kSwitcherWindowKeysVersion);
  EXPECT_EQ(Stored(kPref_AppQuitChar), QString("q\x08\x7F"));
  EXPECT_EQ(Stored(kPref_WindowMinimizeChar), QString("shm\\/"));
  EXPECT_EQ(Stored(kPref_NextUniChar), QString(""));
  EXPECT_EQ(Stored(kPref_RevealUniChar), QString("r"));
}

TEST_F(ZXSwitcherWindowKeysTest, AnOldLayoutResetsEverySetEvenWhenStored) {
  ZXPreferences::SetInt(kPref_ResetUnifiedCharPreferences, 4);
  Store(kPref_AppQuitChar, "x");
  EXPECT_TRUE(IsAppQuitChar(u'q'));
  EXPECT_FALSE(IsAppQuitChar(u'x'));
  EXPECT_EQ(Stored(kPref_AppQuitChar), QString("q\x08\x7F"));
}

TEST_F(ZXSwitcherWindowKeysTest, StoredSetsStandAndOnlyOversizedOnesAreRepaired) {
  StoreCurrentLayout();
  Store(kPref_AppQuitChar, "x");
  Store(kPref_AppHideChar, "abcdefg");   // seven characters
  Store(kPref_AppLaunchChar, "éèêëàá");  // six characters, twelve bytes
  Store(kPref_AppDisplayChar, "");
  EXPECT_TRUE(IsAppQuitChar(u'X'));
  EXPECT_FALSE(IsAppQuitChar(u'q'));
  EXPECT_FALSE(IsAppQuitChar(0x7F));
  EXPECT_TRUE(IsAppHideChar(u's'));
  EXPECT_EQ(Stored(kPref_AppHideChar), QString("shw"));
  EXPECT_TRUE(IsAppLaunchChar(u'Á'));
  EXPECT_EQ(Stored(kPref_AppLaunchChar), QString("éèêëàá"));
  EXPECT_FALSE(IsAppDisplayChar(u'd'));
  EXPECT_EQ(Stored(kPref_AppDisplayChar), QString(""));
  // Loaded once: a later change waits for the next start.
  Store(kPref_AppQuitChar, "y");
  EXPECT_FALSE(IsAppQuitChar(u'y'));
}

TEST_F(ZXSwitcherWindowKeysTest, QuestionMarksInQuitAndLaunchRestoreEveryDefault) {
  StoreCurrentLayout();
  Store(kPref_AppQuitChar, "?");
  Store(kPref_AppLaunchChar, "?");
  Store(kPref_RevealUniChar, "v");
  EXPECT_TRUE(IsAppQuitChar(u'q'));
  EXPECT_TRUE(IsRevealChar(u'r'));
  EXPECT_FALSE(IsRevealChar(u'v'));
  EXPECT_EQ(Stored(kPref_AppLaunchChar), QString("zl"));
  EXPECT_EQ(Stored(kPref_RevealUniChar), QString("r"));

  ResetSwitcherWindowKeysForTesting();
  Store(kPref_AppQuitChar, "?");
  Store(kPref_AppHideChar, "?");
  EXPECT_TRUE(IsAppQuitChar(u'?'));
  EXPECT_TRUE(IsAppHideChar(u'?'));
}

}  // namespace
