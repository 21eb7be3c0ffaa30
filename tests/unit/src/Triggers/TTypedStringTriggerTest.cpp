#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <memory>
#include <string>

#include "CFMethods/CFContainer.h"
#include "Carbon/CarbonEvents.h"
#include "Triggers/TTypedStringTrigger.h"
#include "Triggers/TTypedStringTriggerManager.h"
#include "Utility/SystemDefinedKeys.h"
#include "XCAF/XNotificationCenter.h"
#include "support/EngineTestSupport.h"
#include "support/SimulatedKeyboardTestSupport.h"
#include "support/TriggerRunRecorder.h"

namespace {

using Strings = std::vector<std::string>;

class TTypedStringTriggerTest : public SimulatedKeyboardTest {
 protected:
  void TearDown() override {
    mMacros.clear();
    SimulatedKeyboardTest::TearDown();
  }
  TTypedStringTrigger* Add(const char* macro, const std::string& typed, bool deletes = true) {
    auto* trigger = static_cast<TTypedStringTrigger*>(TTriggerFactory(kTrigger_TypedString).CreateTrigger());
    CFCS text(Text(typed.c_str()));
    trigger->SetTypedString(text.Get());
    trigger->SetSimulateDeletes(deletes);
    mMacros.push_back(NewMacroWithTrigger(macro, trigger));
    return trigger;
  }
  static void Send(UInt32 eventClass, UInt32 kind, UInt32 keyCode = 0, UInt32 modifiers = 0) {
    EventRef event = nullptr;
    CreateEvent(nullptr, eventClass, kind, 0, 0, &event);
    SetEventParameter(event, kEventParamKeyCode, typeUInt32, sizeof keyCode, &keyCode);
    SetEventParameter(event, kEventParamKeyModifiers, typeUInt32, sizeof modifiers, &modifiers);
    SendEventToEventTarget(event, GetEventMonitorTarget());
    ReleaseEvent(event);
  }
  // Key-downs for each character as the US layout types it; '\r' is Return.
  static void Type(const std::string& text) {
    for (char c : text) {
      if (c == '\r') {
        Send(kEventClassKeyboard, kEventRawKeyDown, 36);
        continue;
      }
      UInt16 keyCode = kNoKeyCode, modifiers = 0;
      ASSERT_TRUE(SystemDefinedKeys::GetKeyCodeAndModifiersFromUniChar(static_cast<UniChar>(c), keyCode, modifiers)) << c;
      Send(kEventClassKeyboard, kEventRawKeyDown, keyCode, modifiers);
    }
  }
  static TTypedStringTriggerManager* Manager() {
    return dynamic_cast<TTypedStringTriggerManager*>(TTriggerManagerDomain::GetManager(kTrigger_TypedString));
  }
  static void Post(CFStringRef name) {
    XNotificationCenter::PostNotification(name, NULL, true);
    QCoreApplication::processEvents();
  }

  TriggerRunRecorder mRecorder;
  std::vector<std::unique_ptr<MMacro>> mMacros;
};

TEST_F(TTypedStringTriggerTest, TheLongestRegisteredEndingFiresAndEqualStringsFireTogether) {
  Add("abc", "abc");
  Add("bc", "bc");
  Add("bc again", "bc");
  Type("abc");
  Type("xbc");
  EXPECT_EQ(mRecorder.Macros(), (Strings{"abc", "bc", "bc again"}));
  EXPECT_EQ(Manager()->GetSequenceLength(), 0u);
}

TEST_F(TTypedStringTriggerTest, BreaksInTypingClearTheSequence) {
  Add("abc", "abc");
  const struct {
    const char* what;
    std::function<void()> between;
  } cases[] = {
      {"five seconds pause", [this] { mClock->Advance(5.1); }},
      {"mouse down", [] { Send(kEventClassMouse, kEventMouseDown); }},
      {"key repeat", [] { Send(kEventClassKeyboard, kEventRawKeyRepeat, 11); }},
      {"command key", [] { Send(kEventClassKeyboard, kEventRawKeyDown, 11, cmdKey); }},
      {"arrow key", [] { Send(kEventClassKeyboard, kEventRawKeyDown, 123); }},
      {"tilde", [] { Type("~"); }},
      {"front application switched", [] { Manager()->HandleFrontAppChanged({0, 1}, {0, 2}); }},
      {"hot key", [] { Post(CFSTR("ZX_HotKeyTriggerPressed")); }},
      {"posted keystroke", [] { Post(CFSTR("ZX_ClearTypedStringSequence")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Type("ab");
    c.between();
    Type("c");
    EXPECT_TRUE(mRecorder.runs.empty());
    Post(CFSTR("ZX_ClearTypedStringSequence"));
  }
  // A pause just short of five seconds does not.
  Type("ab");
  mClock->Advance(4.9);
  Type("c");
  EXPECT_EQ(mRecorder.Macros(), Strings{"abc"});
}

TEST_F(TTypedStringTriggerTest, CaseReturnsAndTheNextKeyAfterAClearAreHonoured) {
  Add("lower", "abc");
  Add("line", "x\n");
  Add("enter", std::string("y") + '\x03');
  Type("ABC");
  EXPECT_TRUE(mRecorder.runs.empty());
  Type("x\r");
  Send(kEventClassKeyboard, kEventRawKeyDown, 16);  // y
  Send(kEventClassKeyboard, kEventRawKeyDown, 76);  // keypad Enter
  EXPECT_EQ(mRecorder.Macros(), (Strings{"line", "enter"}));

  Post(CFSTR("ZX_ClearTypedStringSequenceAndNextKey"));
  Type("aabc");
  EXPECT_EQ(mRecorder.runs.size(), 3u);
}

TEST_F(TTypedStringTriggerTest, TheSequenceKeepsThirtyCharactersAndLongerStringsNeverMatch) {
  const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
  const std::string longer = "ZYXWVUTSRQPONMLKJIHGFEDCBA9876543210zyxwvutsr";  // 45 characters
  TTypedStringTrigger* full = Add("thirty", thirty);
  TTypedStringTrigger* overlong = Add("longer", longer);
  EXPECT_EQ(full->GetNumberOfDeletes(), 30u);
  EXPECT_EQ(overlong->GetNumberOfDeletes(), 30u);
  Type("0123456789");
  EXPECT_EQ(Manager()->GetSequenceLength(), 10u);
  Type(thirty);
  EXPECT_EQ(mRecorder.Macros(), Strings{"thirty"});
  Type(longer);
  EXPECT_EQ(mRecorder.runs.size(), 1u);

  // Registering and unregistering balance, the overlong one included: the last one out stops
  // the watching.
  EXPECT_TRUE(Manager()->IsListening());
  for (auto& macro : mMacros) macro->UnregisterTriggers();
  EXPECT_FALSE(Manager()->IsListening());
}

TEST_F(TTypedStringTriggerTest, TheTypedKeysAreNeverLogged) {
  SetDebugPreference("<string>TypedString Triggers</string>");
  XLogResetDebugLevelForTesting();
  Add("secret", "hunter2");
  Type("zqhunter2");
  EXPECT_EQ(mRecorder.runs.size(), 1u);
  EXPECT_FALSE(LogLinesWith("Check For Match").empty());
  for (const std::string& line : LogMessages()) {
    EXPECT_EQ(line.find("hunter"), std::string::npos) << line;
    EXPECT_EQ(line.find("zq"), std::string::npos) << line;
  }
}

TEST_F(TTypedStringTriggerTest, NothingFiresWhileAnotherProgramHoldsTheKeyboard) {
  Add("abbreviation", "addr");
  mSim->Input().HoldKeyboardElsewhere(true);
  Type("addr");
  EXPECT_TRUE(mRecorder.runs.empty());
  EXPECT_EQ(Manager()->GetSequenceLength(), 0u);
  mSim->Input().HoldKeyboardElsewhere(false);
  Type("addr");
  EXPECT_EQ(mRecorder.Macros(), Strings{"abbreviation"});
}

TEST_F(TTypedStringTriggerTest, DictionariesNeedTheStringAndDefaultToNoDeletes) {
  CFCS kind(Text("TypedString")), typed(Text("teh"));
  CFContainer<CFMutableDictionaryRef> dictionary(
      CreateDictionaryOf({{"MacroTriggerType", kind.Get()}, {"TypedString", typed.Get()}}));
  std::unique_ptr<TBaseTrigger> read(TBaseTrigger::CreateTriggerFromDictionary(dictionary.Get()));
  auto* trigger = dynamic_cast<TTypedStringTrigger*>(read.get());
  ASSERT_NE(trigger, nullptr);
  EXPECT_FALSE(trigger->GetSimulateDeletes());
  EXPECT_EQ(trigger->GetNumberOfDeletes(), 0u);
  CFContainer<CFMutableDictionaryRef> written(trigger->CreateDictionary());
  std::unique_ptr<TBaseTrigger> again(TBaseTrigger::CreateTriggerFromDictionary(written.Get()));
  CFContainer<CFMutableDictionaryRef> rewritten(again->CreateDictionary());
  EXPECT_TRUE(CFEqual(written.Get(), rewritten.Get()));

  CFContainer<CFMutableDictionaryRef> empty(CreateDictionaryOf({{"MacroTriggerType", kind.Get()}}));
  const Thrown thrown = ThrownBy([&] { delete TBaseTrigger::CreateTriggerFromDictionary(empty.Get()); });
  EXPECT_EQ(thrown.code, -123);
  EXPECT_NE(thrown.message.find("TypedString"), std::string::npos);
}

}  // namespace
