// The quick-macro and group-toggle actions, and the listener that tells palettes and activated
// groups to give up.
#include <gmock/gmock.h>

#include "Actions/AMacroGroupToggle.h"
#include "Actions/AQuickMacro.h"
#include "Actions/MacroDeactivatorListener.h"
#include "support/NotificationTestSupport.h"
#include "support/SimulatedKeyboardTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

class MacroControlActionsTest : public SimulatedKeyboardTest {
 protected:
  void TearDown() override {
    AQuickMacro::SetRecordingToggle(nullptr);
    AMacroGroupToggle::SetGroupToggler(nullptr);
    SimulatedKeyboardTest::TearDown();
  }
};

CFMutableDictionaryRef CreateQuickMacroDictionary(std::initializer_list<std::pair<const char*, CFTypeRef>> inKeys) {
  CFMutableDictionaryRef dictionary = CreateDictionaryOf(inKeys);
  CFDictionarySetValue(dictionary, CFSTR("MacroActionType"), CFSTR("QuickMacro"));
  return dictionary;
}

TEST_F(MacroControlActionsTest, AQuickMacroReadsItsUIDHotKeyAndFlagsWithTheirFallbacks) {
  CFContainer<CFNumberRef> f6(CreateIntNumber(97)), option(CreateIntNumber(2048)), tooBig(CreateIntNumber(65536)),
      negative(CreateIntNumber(-1)), wide(CreateIntNumber(4294967295LL));
  const struct {
    const char* what;
    std::initializer_list<std::pair<const char*, CFTypeRef>> keys;
    std::string thrown;  // empty: read
    std::string uid = "";  // "new": the constructor's
    UInt32 modifiers = 0;
    bool repeat = false, palette = false, statusMenu = false;
  } cases[] = {
      {"all keys", {{"QuickMacroUID", CFSTR("Q")}, {"UID", CFSTR("U")}, {"KeyCode", f6.Get()}, {"Modifiers", option.Get()},
        {"EnableRepeat", kCFBooleanFalse}, {"AddToMacroPalette", kCFBooleanTrue}, {"AddToStatusMenu", kCFBooleanTrue}},
       "", "Q", 2048, false, true, true},
      {"the older UID key", {{"UID", CFSTR("U")}, {"KeyCode", f6.Get()}, {"Modifiers", wide.Get()}},
       "", "U", 4294967295u, true, false, false},
      {"no UID", {{"KeyCode", f6.Get()}, {"Modifiers", option.Get()}}, "", "new", 2048, true, false, false},
      {"no key code", {{"Modifiers", option.Get()}}, "dictionary->Get( CFSTR(\"KeyCode\"), mKeyCode )"},
      {"a key code too big", {{"KeyCode", tooBig.Get()}, {"Modifiers", option.Get()}},
       "dictionary->Get( CFSTR(\"KeyCode\"), mKeyCode )"},
      {"negative modifiers", {{"KeyCode", f6.Get()}, {"Modifiers", negative.Get()}},
       "dictionary->Get( CFSTR(\"Modifiers\"), mModifiers )"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CFContainer<CFMutableDictionaryRef> stored(CreateQuickMacroDictionary(c.keys));
    if (!c.thrown.empty()) {
      const Thrown thrown = ThrownBy([&] { delete HBaseAction::CreateFromDictionary(stored.Get()); });
      EXPECT_EQ(thrown.code, -123);
      EXPECT_EQ(thrown.message, c.thrown);
      continue;
    }
    std::unique_ptr<HBaseAction> read(HBaseAction::CreateFromDictionary(stored.Get()));
    auto* action = static_cast<AQuickMacro*>(read.get());
    CFCS uid(action->CopyQuickMacroUID());
    if (c.uid == "new")
      EXPECT_EQ(CFStringGetLength(uid.Get()), 36);
    else
      EXPECT_EQ(XTestUTF8(uid.Get()), c.uid);
    EXPECT_EQ(action->GetKeyCode(), 97);
    EXPECT_EQ(action->GetModifiers(), c.modifiers);
    EXPECT_EQ(action->GetEnableRepeat(), c.repeat);
    EXPECT_EQ(action->GetAddToMacroPalette(), c.palette);
    EXPECT_EQ(action->GetAddToStatusMenu(), c.statusMenu);

    // Written back with the current UID key, and a clone is the same action.
    CFContainer<CFMutableDictionaryRef> written(action->CreateDictionary());
    std::unique_ptr<HBaseAction> again(HBaseAction::CreateFromDictionary(written.Get()));
    CFContainer<CFMutableDictionaryRef> rewritten(again->CreateDictionary());
    EXPECT_TRUE(CFEqual(written.Get(), rewritten.Get()));
    EXPECT_EQ(CFDictionaryGetValue(written.Get(), CFSTR("UID")), nullptr);
    std::unique_ptr<HBaseAction> clone(action->Clone());
    CFContainer<CFMutableDictionaryRef> cloneWritten(clone->CreateDictionary());
    EXPECT_TRUE(CFEqual(written.Get(), cloneWritten.Get()));
  }
}

TEST_F(MacroControlActionsTest, AQuickMacroDefaultsToOptionF1AndTogglesTheRecordingOfItsUID) {
  AQuickMacro action;
  EXPECT_EQ(action.GetKeyCode(), SystemDefinedKeys::GetFKeyCode(1));
  EXPECT_EQ(action.GetModifiers(), static_cast<UInt32>(optionKey));
  EXPECT_TRUE(action.GetEnableRepeat());
  EXPECT_FALSE(action.GetAddToMacroPalette());
  EXPECT_FALSE(action.GetAddToStatusMenu());
  CFCS hotKey(SystemDefinedKeys::CopyHotKeyString(action.GetKeyCode(), optionKey, true));
  EXPECT_EQ(XTestUTF8(CFCS(action.GetTitle()).Get()), "Record or play a quick macro on " + XTestUTF8(hotKey.Get()));

  UInt32 keyCode = 32767, modifiers = 0;
  EXPECT_FLOAT_EQ(action.Execute(&keyCode, &modifiers), 30.0f) << "nothing to record with yet";
  Strings toggled;
  AQuickMacro::SetRecordingToggle([&](CFStringRef inUID) { toggled.push_back(XTestUTF8(inUID)); });
  EXPECT_FLOAT_EQ(action.Execute(&keyCode, &modifiers), 30.0f);
  EXPECT_EQ(toggled, Strings{XTestUTF8(CFCS(action.CopyQuickMacroUID()).Get())});
}

TEST_F(MacroControlActionsTest, AGroupToggleLivesOnlyInMemoryAndTogglesItsGroupBySerial) {
  AMacroGroupToggle action;
  action.SetMacroGroupSerial(17);
  const Thrown written = ThrownBy([&] { CFRelease(action.CreateDictionary()); });
  EXPECT_EQ(written.code, -123);
  EXPECT_EQ(written.message, "false");
  CFContainer<CFMutableDictionaryRef> stored(CreateDictionaryOf({{"MacroActionType", CFSTR("MacroGroupToggle")}}));
  const Thrown read = ThrownBy([&] { delete HBaseAction::CreateFromDictionary(stored.Get()); });
  EXPECT_EQ(read.code, -123);
  EXPECT_EQ(read.message, "false");

  UInt32 keyCode = 32767, modifiers = 0;
  EXPECT_FLOAT_EQ(action.Execute(&keyCode, &modifiers), 10.0f) << "no groups yet";
  std::vector<UInt32> toggled;
  AMacroGroupToggle::SetGroupToggler([&](UInt32 inSerial) { toggled.push_back(inSerial); });
  std::unique_ptr<HBaseAction> clone(action.Clone());
  EXPECT_FLOAT_EQ(clone->Execute(&keyCode, &modifiers), 10.0f);
  EXPECT_EQ(toggled, std::vector<UInt32>{17}) << "the run's clone toggles the same group";
}

TEST_F(MacroControlActionsTest, TheDeactivatorIsPostedOnKeyPressesAndMacroStartsWhileTheListenerIsUsed) {
  RecordingObserver deactivators;
  deactivators.Observe("MacroDeactivator");
  constexpr UInt16 kKeyK = 40;
  const auto PressedAndReleased = [&] {
    deactivators.mReceived.clear();
    mSim->Input().PressKey(kKeyK);
    Settle();
    const size_t afterPress = deactivators.mReceived.size();
    mSim->Input().ReleaseKey(kKeyK);
    Settle();
    return std::make_pair(afterPress, deactivators.mReceived.size());
  };

  EXPECT_EQ(PressedAndReleased(), std::make_pair(size_t(0), size_t(0))) << "no listener yet";
  MacroDeactivatorListener::Acquire();
  MacroDeactivatorListener::Acquire();
  MacroDeactivatorListener::Release();
  EXPECT_EQ(PressedAndReleased(), std::make_pair(size_t(1), size_t(1))) << "the release posts nothing";
  for (const char* name : {"ZX_MacroWillExecute", "ZX_AdjustedMacrosForApp", "ZX_LoadMacros"}) {
    SCOPED_TRACE(name);
    deactivators.mReceived.clear();
    XNotificationCenter::PostNotification(CFName(name).Get(), nullptr, true);
    Settle();
    Settle();
    EXPECT_EQ(deactivators.Names(), QStringList{"MacroDeactivator"});
  }
  MacroDeactivatorListener::Release();
  EXPECT_EQ(PressedAndReleased(), std::make_pair(size_t(0), size_t(0)));
  EXPECT_TRUE(LogLinesWith("Assertion Failed").empty());
  MacroDeactivatorListener::Release();
  EXPECT_EQ(LogLinesWith("Assertion Failed: gUseCount > 0").size(), 1u) << "an unmatched release";
}

}  // namespace
