// Type-ahead: the typed text and its reset on the test clock, and the choice of the best name,
// also for typed text that would mean something in a pattern.
#include <gtest/gtest.h>

#include <QStringList>

#include "CoreFoundation/RunLoop.h"
#include "Utility/TypeAhead.h"

namespace {

class TypeAheadTest : public ::testing::Test {
 protected:
  void Type(const QString& inText) {
    for (QChar c : inText) mTypeAhead.AddCharacterIgnoringModifiers(c.unicode());
  }
  QString Best(const QStringList& inNames) const {
    const qsizetype best =
        mTypeAhead.BestMatch(inNames.size(), [&](qsizetype i) -> std::optional<QString> { return inNames[i]; });
    return best < 0 ? QStringLiteral("<none>") : inNames[best];
  }

  qvcf::ManualRunLoopClock mClock;
  TypeAhead mTypeAhead;
};

TEST_F(TypeAheadTest, ThePatternThenTheNextNameInOrderThenTheLastName) {
  const QStringList names = {"Safari", "Script Editor", "TextEdit"};
  const struct {
    const char* typed;
    const char* best;
  } cases[] = {
      {"sa", "Safari"}, {"sc", "Script Editor"}, {"sz", "TextEdit"}, {"zz", "TextEdit"},
      {"s e", "Script Editor"}, {"S", "Safari"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    mTypeAhead.Clear();
    Type(c.typed);
    EXPECT_EQ(Best(names), c.best);
  }
}

TEST_F(TypeAheadTest, ASpaceStandsForTheRestOfAWordOrOfALowerCaseRun) {
  const QStringList names = {"Mail", "MailWriter", "XCode", "Xylophone"};
  Type("m w");
  EXPECT_EQ(Best(names), "MailWriter");
  mTypeAhead.Clear();
  Type("x c");
  EXPECT_EQ(Best(names), "XCode");
  mTypeAhead.Clear();
  Type("m w");
  EXPECT_EQ(Best({"Mail Writer", "MailWriter"}), "Mail Writer");

  mTypeAhead.Clear();
  mTypeAhead.SetSpaceMagic(false);
  Type("m w");
  EXPECT_EQ(Best(names), "Mail");  // a space sorts before every letter
  EXPECT_EQ(Best({"M W", "Mz"}), "M W");
}

TEST_F(TypeAheadTest, TypedTextIsLiteralInThePatternWhateverItHolds) {
  const struct {
    const char* typed;
    QStringList names;
    const char* best;
  } cases[] = {
      {"a\\E b", {"a\\E  bee", "a\\Ebee", "Zed"}, "a\\E  bee"},
      {"\\E( x", {"\\E(  xylo", "Alpha"}, "\\E(  xylo"},
      {"( x", {"(x", "( xylo", "Alpha"}, "( xylo"},
      {"[ b", {"[ bee", "Alpha"}, "[ bee"},
      {".* z", {"Alpha", ".* zed", "Zulu"}, ".* zed"},
      {"a\\Q b", {"a\\Q bee", "Alpha"}, "a\\Q bee"},
      // Nothing matches literally: the order rules choose, no pattern characters taking over.
      {".* q", {"Alpha", "Beta"}, "Alpha"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    mTypeAhead.Clear();
    Type(c.typed);
    EXPECT_EQ(Best(c.names), c.best);
  }
}

TEST_F(TypeAheadTest, EqualNamesTheFirstByPatternAndOrderTheLastAsFallBack) {
  const QStringList names = {"Beta", "Beta"};
  mTypeAhead.Clear();
  Type("b");
  EXPECT_EQ(mTypeAhead.BestMatch(2, [&](qsizetype i) -> std::optional<QString> { return names[i]; }), 0);
  mTypeAhead.Clear();
  Type("z");
  EXPECT_EQ(mTypeAhead.BestMatch(2, [&](qsizetype i) -> std::optional<QString> { return names[i]; }), 1);
  mTypeAhead.Clear();
  Type("b e");
  EXPECT_EQ(mTypeAhead.BestMatch(2, [&](qsizetype i) -> std::optional<QString> { return names[i]; }), 0);
  // Items without a name are passed over; no named item gives none.
  EXPECT_EQ(mTypeAhead.BestMatch(2, [](qsizetype) -> std::optional<QString> { return std::nullopt; }), -1);
  EXPECT_EQ(mTypeAhead.BestMatch(0, [](qsizetype) -> std::optional<QString> { return QString("x"); }), -1);
}

TEST_F(TypeAheadTest, APauseLongerThanTheResetStartsAfresh) {
  Type("s");
  mClock.Advance(1.4);
  Type("c");
  EXPECT_EQ(mTypeAhead.String(), "sc");
  mClock.Advance(TypeAhead::kResetSeconds + 0.01);
  Type("t");
  EXPECT_EQ(mTypeAhead.String(), "t");
  mClock.Advance(2.0);
  Type("u");
  EXPECT_EQ(mTypeAhead.String(), "u");
}

TEST_F(TypeAheadTest, KeysThatTypeNothingAndTheClearingModifiersClearTheText) {
  const UniChar notPrintable[] = {0x0D, 0x1B, 0x7F, 0xF700 /* an arrow */, 0xF8FF};
  for (UniChar c : notPrintable) {
    Type("ab");
    EXPECT_FALSE(mTypeAhead.AddCharacterIgnoringModifiers(c)) << std::hex << c;
    EXPECT_TRUE(mTypeAhead.String().isEmpty());
  }
  EXPECT_TRUE(mTypeAhead.AddCharacterIgnoringModifiers(0xF900));
  Type("b");
  mTypeAhead.CheckModifiers(0x20000);  // shift
  EXPECT_EQ(mTypeAhead.String().size(), 2);
  mTypeAhead.CheckModifiers(0x100000);  // command
  EXPECT_TRUE(mTypeAhead.String().isEmpty());
}

}  // namespace
