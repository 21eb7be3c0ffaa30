#include <gtest/gtest.h>

#include "CoreFoundation/CFQt.h"
#include "support/HotKeyTestSupport.h"

namespace {

std::string Text(CFStringRef inString) {
  CFCS owned(inString);
  return QStringFromCFString(owned.Get()).toStdString();
}

class THotKeyTriggerTest : public HotKeyTest {
 protected:
  std::unique_ptr<THotKeyTrigger> NewTrigger(UInt32 inKeyCode, UInt32 inModifiers,
                                             THotKeyTrigger::FireType inFireType = THotKeyTrigger::Pressed) {
    std::unique_ptr<THotKeyTrigger> trigger(
        static_cast<THotKeyTrigger*>(TTriggerFactory(kTrigger_HotKey).CreateTrigger()));
    trigger->SetKeyCodeAndModifiers(inKeyCode, inModifiers);
    trigger->SetFireType(inFireType);
    return trigger;
  }
};

TEST_F(THotKeyTriggerTest, ADictionaryWithoutKeyCodeOrModifiersIsRejected) {
  CFCS hotKey(CFStringCreateWithCString(nullptr, "HotKey", kCFStringEncodingUTF8));
  CFContainer<CFNumberRef> number(CreateIntNumber(9));
  const struct {
    const char* key;
    const char* message;
  } cases[] = {{"KeyCode", "dictionary->Get( CFSTR(\"KeyCode\"), mKeyCode )"},
               {"Modifiers", "dictionary->Get( CFSTR(\"Modifiers\"), mModifiers )"}};
  for (const auto& c : cases) {
    CFContainer<CFMutableDictionaryRef> dictionary(
        CreateDictionaryOf({{"MacroTriggerType", hotKey.Get()}, {"KeyCode", number.Get()}, {"Modifiers", number.Get()}}));
    CFCS key(CFStringCreateWithCString(nullptr, c.key, kCFStringEncodingUTF8));
    CFDictionaryRemoveValue(dictionary.Get(), key.Get());
    const Thrown thrown = ThrownBy([&] { delete TBaseTrigger::CreateTriggerFromDictionary(dictionary.Get()); });
    EXPECT_EQ(thrown.code, -123);
    EXPECT_EQ(thrown.message, c.message);
  }
}

TEST_F(THotKeyTriggerTest, TriggersOrderByTheKeysNamesThenCodeModifiersAndFireType) {
  const struct {
    UInt32 keyA, modifiersA;
    THotKeyTrigger::FireType fireA;
    UInt32 keyB, modifiersB;
    THotKeyTrigger::FireType fireB;
    int order;
  } cases[] = {
      {11, 0, THotKeyTrigger::Pressed, 8, 0, THotKeyTrigger::Pressed, -1},        // B before C
      {120, 0, THotKeyTrigger::Pressed, 109, 0, THotKeyTrigger::Pressed, -1},     // F2 before F10
      {9, 0, THotKeyTrigger::Pressed, 9, cmdKey, THotKeyTrigger::Pressed, -1},
      {9, cmdKey, THotKeyTrigger::Released, 9, cmdKey, THotKeyTrigger::WhileDown, 1},
      {9, cmdKey, THotKeyTrigger::WhileDown, 9, cmdKey, THotKeyTrigger::WhileDown, 0},
  };
  for (const auto& c : cases) {
    auto a = NewTrigger(c.keyA, c.modifiersA, c.fireA);
    auto b = NewTrigger(c.keyB, c.modifiersB, c.fireB);
    EXPECT_EQ(a->Compare(b.get()), c.order) << c.keyA << " " << c.keyB;
    EXPECT_EQ(b->Compare(a.get()), -c.order) << c.keyA << " " << c.keyB;
  }
  RecordingTrigger other(mJournal);
  EXPECT_EQ(NewTrigger(9, 0)->Compare(&other), 0);
  EXPECT_EQ(LogLinesWith("Assertion Failed: pTrigger").size(), 1u);
}

TEST_F(THotKeyTriggerTest, TextsNameTheCombinationAndTheFireType) {
  const struct {
    THotKeyTrigger::FireType fireType;
    const char* description;
  } cases[] = {{THotKeyTrigger::Pressed, "\u2318 V pressed"},
               {THotKeyTrigger::WhileDown, "\u2318 V held down"},
               {THotKeyTrigger::Released, "\u2318 V released"},
               {static_cast<THotKeyTrigger::FireType>(7), "\u2318 V pressed"}};
  for (const auto& c : cases) EXPECT_EQ(Text(NewTrigger(9, cmdKey, c.fireType)->GetDescription()), c.description);
  EXPECT_EQ(LogLinesWith("Assertion Failed: false").size(), 1u);
  EXPECT_EQ(Text(NewTrigger(48, controlKey | cmdKey)->GetShortDescription()), "\u2303+\u2318 \u21e5");
  EXPECT_EQ(Text(NewTrigger(kNoKeyCode, cmdKey)->GetShortDescription()), "");
  EXPECT_EQ(Text(NewTrigger(9, 0)->GetTitle()), "Hot Key");
}

TEST_F(THotKeyTriggerTest, ACopyHasTheCombinationButNoReenableID) {
  auto trigger = NewTrigger(9, cmdKey | 0x0400, THotKeyTrigger::WhileDown);
  EXPECT_EQ(trigger->GetModifiers(), cmdKey);
  trigger->SetReenableID(5);
  std::unique_ptr<THotKeyTrigger> copy(static_cast<THotKeyTrigger*>(trigger->Clone()));
  EXPECT_EQ(copy->Compare(trigger.get()), 0);
  EXPECT_EQ(copy->GetReenableID(), 0u);
  EXPECT_NE(copy->GetSerialNumber(), trigger->GetSerialNumber());
}

}  // namespace
