#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <string>

#include "support/EngineTestSupport.h"
#include "CoreFoundation/CFQt.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/ZXPreferences.h"
#include "Utility/NSAppleScriptExtensions.h"
#include "XCAF/XAppleScript.h"

namespace {

std::string Text(CFStringRef inString) { return QStringFromCFString(inString).toStdString(); }

CFCS CF(const char* inText) { return CFCS(CFStringCreateWithCString(nullptr, inText, kCFStringEncodingUTF8)); }

// The interpreter of these tests answers as osascript does (fixtures/osascript-stand-in).
std::string StandInInterpreter() { return QV_TESTS_SOURCE_DIR "/unit/src/XCAF/fixtures/osascript-stand-in"; }

class XAppleScriptTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    UseInterpreter(StandInInterpreter());
  }
  void TearDown() override {
    XAppleScript::SetTimeoutForTesting(10);
    EngineTest::TearDown();
  }
  void UseInterpreter(const std::string& inPath) {
    ASSERT_TRUE(ZXPreferences::SetString(kPref_OSAScriptCommand, CF(inPath.c_str()).Get()));
  }
  // Runs the script; its result text.
  std::string Run(XAppleScript& inScript, bool& outRan) {
    CFContainer<CFMutableStringRef> result(CreateMutableString(0));
    outRan = inScript.Execute(result.Get());
    return Text(result.Get());
  }
};

TEST_F(XAppleScriptTest, ArgumentsBecomeStringLiterals) {
  const struct {
    const char* format;
    const char* argument;
    const char* text;
  } cases[] = {
      {"tell application %@ to activate", "Safari", "tell application \"Safari\" to activate"},
      {"display dialog %@", "a\"b\\c", "display dialog \"a\\\"b\\\\c\""},
      {"set x to 100 % 7", nullptr, "set x to 100 % 7"},
  };
  for (const auto& c : cases) {
    XAppleScript script(CF(c.format).Get(), c.argument ? CF(c.argument).Get() : nullptr);
    EXPECT_EQ(Text(script.GetText()), c.text);
  }
  XAppleScript three(CF("%@ %@ %@").Get(), CF("1").Get(), CF("2").Get(), CF("3").Get());
  EXPECT_EQ(Text(three.GetText()), "\"1\" \"2\" \"3\"");
}

TEST_F(XAppleScriptTest, TheInterpreterGetsTheTextAsItIsAndItsResultIsAppended) {
  bool ran = false;
  XAppleScript three(CF("return 3").Get());
  EXPECT_EQ(Run(three, ran), "3");
  EXPECT_TRUE(ran);

  // No shell comes between: quotes, backslashes and dollars reach the interpreter unchanged.
  XAppleScript echo(CF("echo %@").Get(), CF("say \"$HOME\" \\ `id`").Get());
  EXPECT_EQ(Run(echo, ran), "\"say \\\"$HOME\\\" \\\\ `id`\"");
  EXPECT_TRUE(ran);

  XAppleScript latin1(CF("latin1").Get());
  EXPECT_EQ(Run(latin1, ran), "caf\u00c8");
}

TEST_F(XAppleScriptTest, ErrorsAreAppendedAsText) {
  bool ran = true;
  XAppleScript syntax(CF("syntax").Get());
  EXPECT_EQ(Run(syntax, ran), "AppleScript error -2741: Expected expression but found end of script. (characters 0 to 6)");
  EXPECT_FALSE(ran);

  XAppleScript failing(CF("unknown variable").Get());
  EXPECT_EQ(Run(failing, ran), "AppleScript execution error -2753");
  EXPECT_FALSE(ran);

  // The result may be NULL.
  XAppleScript again(CF("syntax").Get());
  EXPECT_FALSE(again.Execute(nullptr));
}

TEST_F(XAppleScriptTest, AMissingInterpreterAndAScriptThatNeverEndsFailWithoutHanging) {
  bool ran = true;
  UseInterpreter("/nonexistent/osascript");
  XAppleScript missing(CF("return 3").Get());
  EXPECT_EQ(Run(missing, ran),
            "AppleScript cannot run: no interpreter at \"/nonexistent/osascript\" (the setting OSAScriptCommand)");
  EXPECT_FALSE(ran);

  UseInterpreter(StandInInterpreter());
  XAppleScript::SetTimeoutForTesting(1);
  XAppleScript hang(CF("hang").Get());
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(Run(hang, ran), "AppleScript stopped: it did not end within 1 seconds");
  EXPECT_FALSE(ran);
  EXPECT_LT(timer.elapsed(), 5000);
}

}  // namespace

namespace {

class ExecuteWithSourceTest : public XAppleScriptTest {};

TEST_F(ExecuteWithSourceTest, GivesTheResultOrNullWithALogLine) {
  CFStringRef result = NSAppleScriptZXExtensions::executeWithSource(CF("return 3").Get());
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(Text(result), "3");
  EXPECT_EQ(NSAppleScriptZXExtensions::executeWithSource(CF("a syntax mistake").Get()), nullptr);
}

TEST_F(ExecuteWithSourceTest, DeferredScriptRunsOnceAfterItsDelay) {
  CFCS source(CF("return 3"));
  NSAppleScriptZXExtensions::executeWithSourceAfterDelay(source.Get(), 2.0);
  source = CFCS();  // the deferred script keeps its own copy
  const size_t before = mClock->ScheduledTimerCount();
  AdvanceTo(1.0);
  EXPECT_EQ(mClock->ScheduledTimerCount(), before);
  AdvanceTo(2.5);
  EXPECT_EQ(mClock->ScheduledTimerCount(), before - 1);  // ran, and the deferred script is gone
}

}  // namespace
