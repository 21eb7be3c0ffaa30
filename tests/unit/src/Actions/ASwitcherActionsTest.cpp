// The switcher actions: their defaults and dictionary form, the colour and icon-size reading
// rules, and how running them opens or advances their HUDs.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Actions/AApplicationLauncher.h"
#include "Actions/AProgramSwitcher.h"
#include "Actions/ASwitcherPresenters.h"
#include "Actions/AWindowSwitcher.h"
#include "CoreFoundation/CFData.h"
#include "CoreFoundation/CFPropertyList.h"
#include "CoreFoundation/CFUUID.h"
#include "support/EngineTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

// A dictionary from the entries of a property list's <dict>; the caller owns it.
CFDictionaryRef CreateDictionaryFromXML(const std::string& inEntries) {
  const std::string xml = "<dict>" + inEntries + "</dict>";
  CFContainer<CFDataRef> data(
      CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(xml.data()), static_cast<CFIndex>(xml.size())));
  CFPropertyListRef plist = CFPropertyListCreateFromXMLData(nullptr, data.Get(), kCFPropertyListImmutable, nullptr);
  EXPECT_TRUE(plist && CFGetTypeID(plist) == CFDictionaryGetTypeID()) << xml;
  return static_cast<CFDictionaryRef>(plist);
}

std::string Envelope(const char* inType) {
  return std::string("<key>MacroActionType</key><string>") + inType + "</string>";
}

Strings KeysOf(CFDictionaryRef inDictionary) {
  std::vector<const void*> keys(static_cast<size_t>(CFDictionaryGetCount(inDictionary)));
  CFDictionaryGetKeysAndValues(inDictionary, keys.data(), nullptr);
  Strings names;
  for (const void* key : keys) names.push_back(XTestUTF8(static_cast<CFStringRef>(key)));
  return names;
}

SInt64 IntegerIn(CFDictionaryRef inDictionary, const char* inKey) {
  XTestString key(inKey);
  SInt64 value = -9999;
  auto number = static_cast<CFNumberRef>(CFDictionaryGetValue(inDictionary, key));
  if (number) CFNumberGetValue(number, kCFNumberSInt64Type, &value);
  return value;
}

std::string TextOf(CFUUIDRef inIdentifier) {
  CFCS text(CFUUIDCreateString(nullptr, inIdentifier));
  return XTestUTF8(text.Get());
}

CFUUIDRef IdentifierOf(const HBaseAction& inAction) {
  switch (inAction.GetActionType()) {
    case hkaProgramSwitcher: return static_cast<const AProgramSwitcher&>(inAction).GetUniqueID();
    case hkaWindowSwitcher: return static_cast<const AWindowSwitcher&>(inAction).GetUniqueID();
    default: return static_cast<const AApplicationLauncher&>(inAction).GetUniqueID();
  }
}

HBaseAction* NewActionFromXML(const std::string& inEntries) {
  CFContainer<CFDictionaryRef> dictionary(CreateDictionaryFromXML(inEntries));
  return HBaseAction::CreateFromDictionary(dictionary.Get());
}

// The red, green, blue and alpha values an action writes.
std::vector<SInt64> WrittenColor(const HBaseAction& inAction) {
  CFContainer<CFMutableDictionaryRef> written(inAction.CreateDictionary());
  return {IntegerIn(written.Get(), "Red"), IntegerIn(written.Get(), "Green"), IntegerIn(written.Get(), "Blue"),
          IntegerIn(written.Get(), "Alpha")};
}

struct SwitcherKind {
  SInt32 type;
  const char* name;
  float secondsOpening;
  SInt64 defaultAlpha;
};
const SwitcherKind kKinds[] = {{hkaProgramSwitcher, "ProgramSwitcher", 5.0f, 50},
                               {hkaWindowSwitcher, "WindowSwitcher", 5.0f, 70},
                               {hkaApplicationLauncher, "ApplicationLauncher", 10.0f, 70}};

// The HUD modules as the actions see them: one HUD per identifier, open until the test ends.
class SwitcherActionsTest : public EngineTest {
 protected:
  struct Shown {
    std::string identifier;
    UInt32 modifiers;
  };

  void SetUp() override {
    EngineTest::SetUp();
    SetProgramSwitcherPresenter([this](CFUUIDRef id, const AProgramSwitcher*, UInt32* m) { return Show(id, m); });
    SetWindowSwitcherPresenter([this](CFUUIDRef id, const AWindowSwitcher*, UInt32* m) { return Show(id, m); });
    SetApplicationLauncherPresenter(
        [this](CFUUIDRef id, const AApplicationLauncher*, UInt32* m) { return Show(id, m); });
  }
  void TearDown() override {
    UnregisterPresenters();
    EngineTest::TearDown();
  }
  void UnregisterPresenters() {
    SetProgramSwitcherPresenter({});
    SetWindowSwitcherPresenter({});
    SetApplicationLauncherPresenter({});
  }

  bool Show(CFUUIDRef inIdentifier, UInt32* inModifiers) {
    mShown.push_back({TextOf(inIdentifier), *inModifiers});
    return mOpen.insert(TextOf(inIdentifier)).second;
  }

  std::set<std::string> mOpen;
  std::vector<Shown> mShown;
};

TEST_F(SwitcherActionsTest, NewActionsWriteTheirDefaultsInTheirKeyOrderAndAnEnvelopeAloneReadsAsThem) {
  const std::string base = "<key>IsActive</key><true/><key>IsDisclosed</key><false/>";
  const std::string grey = "<key>Red</key><integer>0</integer><key>Green</key><integer>128</integer>"
                           "<key>Blue</key><integer>128</integer>";
  const struct {
    SInt32 type;
    std::string expected;
    const char* title;
  } cases[] = {
      {hkaProgramSwitcher,
       base + Envelope("ProgramSwitcher") + "<key>SortOrder</key><string>ByUse</string>" +
           "<key>WindowType</key><string>IconGrid</string>" + grey + "<key>Alpha</key><integer>50</integer>" +
           "<key>IconSize</key><integer>64</integer><key>SwitcherUnderMouse</key><false/>"
           "<key>HideOthers</key><false/><key>MouseRollover</key><true/>"
           "<key>IncludedApplications</key><array/>",
       "Program Switcher"},
      {hkaWindowSwitcher,
       base + Envelope("WindowSwitcher") + grey + "<key>Alpha</key><integer>70</integer>" +
           "<key>SwitcherUnderMouse</key><false/><key>MouseRollover</key><true/>"
           "<key>SortAlphabetically</key><false/>",
       "Window Switcher"},
      {hkaApplicationLauncher,
       base + Envelope("ApplicationLauncher") + grey + "<key>Alpha</key><integer>70</integer>" +
           "<key>SwitcherUnderMouse</key><false/><key>HideOthers</key><false/>"
           "<key>ApplicationMask</key><integer>15</integer><key>ExcludeRunning</key><false/>"
           "<key>IncludedApplications</key><array/><key>ExcludedApplications</key><array/>",
       "Application Launcher"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    CFContainer<CFDictionaryRef> expected(CreateDictionaryFromXML(c.expected));
    std::unique_ptr<HBaseAction> fresh(HBaseAction::CreateActionOfType(c.type));
    CFContainer<CFMutableDictionaryRef> written(fresh->CreateDictionary());
    EXPECT_EQ(KeysOf(written.Get()), KeysOf(expected.Get()));
    EXPECT_TRUE(CFEqual(written.Get(), expected.Get()));

    std::unique_ptr<HBaseAction> read(NewActionFromXML(Envelope(XTestUTF8(GetActionTypeName(c.type)).c_str())));
    CFContainer<CFMutableDictionaryRef> rewritten(read->CreateDictionary());
    EXPECT_TRUE(CFEqual(rewritten.Get(), expected.Get()));

    CFCS title(fresh->GetTitle());
    EXPECT_EQ(XTestUTF8(title.Get()), c.title);
  }
  // The launcher's two lists say that they were missing.
  EXPECT_EQ(LogLinesWith("Assertion Failed: apps && apps->IsCorrectTypeID()").size(), 2u);
}

TEST_F(SwitcherActionsTest, TheStoredFormRoundTripsInItsKeyOrder) {
  const std::string mail =
      "<dict><key>Name</key><string>Mail</string><key>BundleIdentifier</key><string>org.example.Mail.desktop</string>"
      "<key>Creator</key><integer>0</integer><key>FileType</key><integer>0</integer></dict>";
  const std::string term =
      "<dict><key>Name</key><string>Term</string><key>BundleIdentifier</key><string>org.example.Term.desktop</string>"
      "<key>Creator</key><integer>0</integer><key>FileType</key><integer>0</integer></dict>";
  const std::string flags = "<key>IsActive</key><false/><key>IsDisclosed</key><true/>";
  const std::string color = "<key>Red</key><integer>255</integer><key>Green</key><integer>1</integer>"
                            "<key>Blue</key><integer>37</integer><key>Alpha</key><integer>0</integer>";
  const std::string stored[] = {
      flags + Envelope("ProgramSwitcher") + "<key>SortOrder</key><string>ByLaunch</string>" +
          "<key>WindowType</key><string>CoverFlow</string>" + color + "<key>IconSize</key><integer>128</integer>" +
          "<key>SwitcherUnderMouse</key><true/><key>HideOthers</key><true/><key>MouseRollover</key><false/>" +
          "<key>IncludedApplications</key><array>" + mail + term + "</array>",
      flags + Envelope("WindowSwitcher") + color +
          "<key>SwitcherUnderMouse</key><true/><key>MouseRollover</key><false/><key>SortAlphabetically</key><true/>",
      flags + Envelope("ApplicationLauncher") + color +
          "<key>SwitcherUnderMouse</key><true/><key>HideOthers</key><true/>"
          "<key>ApplicationMask</key><integer>5</integer><key>ExcludeRunning</key><true/>" +
          "<key>IncludedApplications</key><array>" + mail + "</array>" + "<key>ExcludedApplications</key><array>" +
          term + mail + "</array>",
  };
  for (const std::string& entries : stored) {
    SCOPED_TRACE(entries.substr(flags.size(), 60));
    CFContainer<CFDictionaryRef> original(CreateDictionaryFromXML(entries));
    std::unique_ptr<HBaseAction> action(HBaseAction::CreateFromDictionary(original.Get()));
    std::unique_ptr<HBaseAction> clone(action->Clone());
    for (const HBaseAction* a : {action.get(), clone.get()}) {
      CFContainer<CFMutableDictionaryRef> written(a->CreateDictionary());
      EXPECT_EQ(KeysOf(written.Get()), KeysOf(original.Get()));
      EXPECT_TRUE(CFEqual(written.Get(), original.Get()));
    }
  }
}

TEST_F(SwitcherActionsTest, ColourComponentsStandOrFallTogether) {
  const std::vector<SInt64> grey40 = {0, 128, 128, 40};
  const struct {
    const char* name;
    std::string red, green, blue;  // empty: missing
    std::vector<SInt64> expected;
  } cases[] = {
      {"valid", "<integer>10</integer>", "<integer>20</integer>", "<integer>30</integer>", {10, 20, 30, 40}},
      {"largest", "<integer>255</integer>", "<integer>255</integer>", "<integer>255</integer>", {255, 255, 255, 40}},
      {"red above 255", "<integer>300</integer>", "<integer>10</integer>", "<integer>10</integer>", grey40},
      {"blue above 255", "<integer>10</integer>", "<integer>10</integer>", "<integer>256</integer>", grey40},
      {"green missing", "<integer>10</integer>", "", "<integer>30</integer>", grey40},
      {"blue not a number", "<integer>10</integer>", "<integer>20</integer>", "<string>30</string>", grey40},
      {"green a fraction", "<integer>10</integer>", "<real>20.5</real>", "<integer>30</integer>", grey40},
      {"red negative", "<integer>-1</integer>", "<integer>20</integer>", "<integer>30</integer>", grey40},
      {"red beyond 16 bits", "<integer>70000</integer>", "<integer>20</integer>", "<integer>30</integer>", grey40},
  };
  for (const SwitcherKind& kind : kKinds) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
      std::string entries = Envelope(kind.name) + "<key>Alpha</key><integer>40</integer>";
      if (!c.red.empty()) entries += "<key>Red</key>" + c.red;
      if (!c.green.empty()) entries += "<key>Green</key>" + c.green;
      if (!c.blue.empty()) entries += "<key>Blue</key>" + c.blue;
      std::unique_ptr<HBaseAction> action(NewActionFromXML(entries));
      EXPECT_EQ(WrittenColor(*action), c.expected);
    }
  }
}

TEST_F(SwitcherActionsTest, AnUnusableAlphaIsTheSwitchersOwnDefault) {
  const struct {
    const char* name;
    std::string alpha;  // empty: missing
    SInt64 expected;    // -1: the switcher's default
  } cases[] = {
      {"zero", "<integer>0</integer>", 0},          {"full", "<integer>100</integer>", 100},
      {"above 100", "<integer>150</integer>", -1},  {"negative", "<integer>-1</integer>", -1},
      {"missing", "", -1},                          {"beyond 16 bits", "<integer>40000</integer>", -1},
      {"not a number", "<string>40</string>", -1},
  };
  for (const SwitcherKind& kind : kKinds) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
      std::string entries = Envelope(kind.name) + "<key>Red</key><integer>1</integer>" +
                            "<key>Green</key><integer>2</integer><key>Blue</key><integer>3</integer>";
      if (!c.alpha.empty()) entries += "<key>Alpha</key>" + c.alpha;
      std::unique_ptr<HBaseAction> action(NewActionFromXML(entries));
      EXPECT_EQ(WrittenColor(*action), (std::vector<SInt64>{1, 2, 3, c.expected < 0 ? kind.defaultAlpha : c.expected}));
    }
  }
}

TEST_F(SwitcherActionsTest, ColourComponentsAreWrittenToTheNearestStepWithHalvesAwayFromZero) {
  AProgramSwitcher action;
  action.SetColor(QColor::fromRgbF(0.0f, 0.5f, 1.0f, 0.5f));
  EXPECT_EQ(WrittenColor(action), (std::vector<SInt64>{0, 128, 255, 50}));
  action.SetColor(QColor::fromRgbF(0.001f, 0.498f, 0.999f, 0.004f));
  EXPECT_EQ(WrittenColor(action), (std::vector<SInt64>{0, 127, 255, 0}));

  action.SetColor(QColor::fromRgbF(0.0f, 0.5f, 1.0f, 0.5f));
  CFContainer<CFMutableDictionaryRef> written(action.CreateDictionary());
  std::unique_ptr<HBaseAction> read(HBaseAction::CreateFromDictionary(written.Get()));
  EXPECT_FLOAT_EQ(static_cast<AProgramSwitcher&>(*read).GetColor().greenF(), 128.0f / 255.0f);
  // Alpha steps of 1/100 are not all exact in the colour's 16-bit components.
  EXPECT_NEAR(static_cast<AProgramSwitcher&>(*read).GetColor().alphaF(), 0.5f, 1.0f / 65535);
}

TEST_F(SwitcherActionsTest, AnIconSizeOutsideSixteenToOneHundredTwentyEightIsRefusedOnTheConsole) {
  const std::regex refused(
      R"(^Actions/AProgramSwitcher:\d+: failed assertion `\( inSize >= 16 \) && \( inSize <= 128 \)'\n$)");
  const struct {
    const char* name;
    std::string size;  // empty: missing
    SInt16 expected;
    bool printed;
  } cases[] = {
      {"8", "<integer>8</integer>", 64, true},         {"200", "<integer>200</integer>", 64, true},
      {"15", "<integer>15</integer>", 64, true},       {"129", "<integer>129</integer>", 64, true},
      {"16", "<integer>16</integer>", 16, false},      {"128", "<integer>128</integer>", 128, false},
      {"missing", "", 64, false},                      {"beyond 16 bits", "<integer>40000</integer>", 64, false},
      {"not a number", "<string>32</string>", 64, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string entries = Envelope("ProgramSwitcher") + "<key>HideOthers</key><true/>";
    if (!c.size.empty()) entries += "<key>IconSize</key>" + c.size;
    ::testing::internal::CaptureStdout();
    std::unique_ptr<HBaseAction> action(NewActionFromXML(entries));
    const std::string printed = ::testing::internal::GetCapturedStdout();
    auto& switcher = static_cast<AProgramSwitcher&>(*action);
    EXPECT_EQ(switcher.GetIconSize(), c.expected);
    EXPECT_EQ(std::regex_match(printed, refused), c.printed) << printed;
    if (!c.printed) {
      EXPECT_EQ(printed, "");
    }
    // Reading goes on after a refused size.
    EXPECT_TRUE(switcher.GetHideOthers());
  }

  AProgramSwitcher action;
  action.SetIconSize(100);
  ::testing::internal::CaptureStdout();
  action.SetIconSize(200);
  EXPECT_TRUE(std::regex_match(::testing::internal::GetCapturedStdout(), refused));
  EXPECT_EQ(action.GetIconSize(), 100);
}

TEST_F(SwitcherActionsTest, EnumerationNamesMatchExactly) {
  const struct {
    const char* key;
    std::string value;
    SInt32 expected;
  } cases[] = {
      {"SortOrder", "<string>ByLaunch</string>", AProgramSwitcher::ByLaunch},
      {"SortOrder", "<string>ByAlphabetical</string>", AProgramSwitcher::ByAlphabetical},
      {"SortOrder", "<string>byLaunch</string>", AProgramSwitcher::ByUse},
      {"SortOrder", "<string>BYALPHABETICAL</string>", AProgramSwitcher::ByUse},
      {"SortOrder", "<string>ByLaunch </string>", AProgramSwitcher::ByUse},
      {"SortOrder", "<integer>0</integer>", AProgramSwitcher::ByUse},
      {"WindowType", "<string>VerticalList</string>", AProgramSwitcher::VerticalList},
      {"WindowType", "<string>HorizontalIcons</string>", AProgramSwitcher::HorizontalIcons},
      {"WindowType", "<string>CoverFlow</string>", AProgramSwitcher::CoverFlow},
      {"WindowType", "<string>coverflow</string>", AProgramSwitcher::IconGrid},
      {"WindowType", "<string>verticallist</string>", AProgramSwitcher::IconGrid},
      {"WindowType", "<integer>0</integer>", AProgramSwitcher::IconGrid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value);
    std::unique_ptr<HBaseAction> action(
        NewActionFromXML(Envelope("ProgramSwitcher") + "<key>" + c.key + "</key>" + c.value));
    auto& switcher = static_cast<AProgramSwitcher&>(*action);
    EXPECT_EQ(std::string(c.key) == "SortOrder" ? switcher.GetSortOrder() : switcher.GetWindowType(), c.expected);
  }
}

TEST_F(SwitcherActionsTest, AnActionOpensItsHUDOnceAndItsCopiesAdvanceIt) {
  for (const SwitcherKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    mShown.clear();
    std::unique_ptr<HBaseAction> action(HBaseAction::CreateActionOfType(kind.type));
    UInt32 keyCode = 48, modifiers = 0x0100;
    EXPECT_EQ(action->Execute(&keyCode, &modifiers), kind.secondsOpening);
    EXPECT_EQ(action->Execute(&keyCode, &modifiers), 0.5f);
    std::unique_ptr<HBaseAction> clone(action->Clone());
    EXPECT_EQ(clone->DoAction(), 0.5f);
    std::unique_ptr<HBaseAction> fresh(action->CreateNew());
    EXPECT_EQ(fresh->DoAction(), kind.secondsOpening);

    ASSERT_EQ(mShown.size(), 4u);
    const std::string identifier = TextOf(IdentifierOf(*action));
    EXPECT_EQ(mShown[0].identifier, identifier);
    EXPECT_EQ(mShown[1].identifier, identifier);
    EXPECT_EQ(mShown[2].identifier, identifier);
    EXPECT_NE(mShown[3].identifier, identifier);
    // The hot key's modifiers become the HUD's; DoAction has none.
    EXPECT_EQ(mShown[0].modifiers, 0x0100u);
    EXPECT_EQ(mShown[2].modifiers, 0u);
    EXPECT_EQ(mShown[3].modifiers, 0u);
  }
}

TEST_F(SwitcherActionsTest, ActionsReadFromOneDictionaryOpenHUDsOfTheirOwn) {
  for (const SwitcherKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    CFContainer<CFDictionaryRef> dictionary(CreateDictionaryFromXML(Envelope(kind.name)));
    std::unique_ptr<HBaseAction> first(HBaseAction::CreateFromDictionary(dictionary.Get()));
    std::unique_ptr<HBaseAction> second(HBaseAction::CreateFromDictionary(dictionary.Get()));
    EXPECT_FALSE(CFEqual(IdentifierOf(*first), IdentifierOf(*second)));
    EXPECT_EQ(first->DoAction(), kind.secondsOpening);
    EXPECT_EQ(second->DoAction(), kind.secondsOpening);
  }
}

TEST_F(SwitcherActionsTest, WithoutAHUDAnActionAdvancesNothingAndSaysSoOnce) {
  UnregisterPresenters();
  for (const SwitcherKind& kind : kKinds) {
    std::unique_ptr<HBaseAction> action(HBaseAction::CreateActionOfType(kind.type));
    UInt32 keyCode = 48, modifiers = 0x0100;
    EXPECT_EQ(action->Execute(&keyCode, &modifiers), 0.5f) << kind.name;
    EXPECT_EQ(action->DoAction(), 0.5f) << kind.name;
  }
  EXPECT_TRUE(mShown.empty());
  for (const char* hud : {"No program switcher is available", "No window switcher is available",
                          "No application launcher is available"}) {
    EXPECT_EQ(LogLinesWith(hud).size(), 1u) << hud;
  }
}

}  // namespace
