// Macro groups: the activation modes driven by their toggle macros through the real hot keys,
// the register log, icons, list queries and palette entries.
#include <gmock/gmock.h>

#include <map>

#include "Carbon/CarbonEvents.h"
#include "Carbon/OSTypes.h"
#include "Macros/MMacro.h"
#include "Macros/MMacroDomain.h"
#include "Macros/TMacroGroupListEntry.h"
#include "Triggers/THotKeyTrigger.h"
#include "support/MacroDomainTestSupport.h"

namespace {

using ::testing::ElementsAre;
using Strings = std::vector<std::string>;

constexpr UInt32 kControlOption = controlKey | optionKey;
constexpr UInt16 kKeyA = 0, kKeyB = 11, kKeyF5 = 96;

THotKeyTrigger* NewHotKey(UInt32 inKeyCode, UInt32 inModifiers) {
  auto* hotKey = static_cast<THotKeyTrigger*>(TTriggerFactory(kTrigger_HotKey).CreateTrigger());
  hotKey->SetKeyCodeAndModifiers(inKeyCode, inModifiers);
  return hotKey;
}

class MMacroGroupTest : public MacroDomainTest {
 protected:
  void SetUp() override {
    MacroDomainTest::SetUp();
    SetDebugPreference("<string>register</string>");
    XLogResetDebugLevelForTesting();
    mDomain = std::make_unique<MMacroDomain>();
  }
  void TearDown() override {
    mDomain.reset();
    MacroDomainTest::TearDown();
  }

  // A group "G" in the domain with the macros A and B on hot keys, and its toggle macro on F5
  // for the modes that have one.
  MMacroGroup* NewGroup(SInt32 inMode) {
    auto* group = new MMacroGroup;
    CFCS name(MakeText("G"));
    group->SetName(name.Get());
    group->SetActivate(inMode);
    group->SetToggleKeyCodeAndModifiers(kKeyF5, kControlOption);
    mDomain->AddGroup(group);
    for (const auto& [label, key] : {std::pair<std::string, UInt16>{"A", kKeyA}, {"B", kKeyB}}) {
      auto* macro = new MMacro;
      CFCS macroName(MakeText(label));
      macro->SetName(macroName.Get());
      macro->AddTrigger(NewHotKey(key, kControlOption));
      group->AddMacro(macro);
      mLabels[macro->GetSerial()] = label;
    }
    group->ResyncGroup();
    if (group->GetToggleMacroSerial()) mLabels[group->GetToggleMacroSerial()] = "T";
    return group;
  }
  // The labels of the macros whose triggers are registered, in serial order.
  std::string Registered(const MMacroGroup& inGroup) {
    std::string registered;
    for (const auto& [serial, label] : mLabels) {
      MMacro* macro = inGroup.GetMacroBySerial(serial);
      if (!macro) continue;
      const bool triggerRegistered = macro->GetTriggers().Get(0)->IsRegistered();
      EXPECT_EQ(triggerRegistered, macro->IsRegistered()) << label;
      if (macro->IsRegistered()) registered += (registered.empty() ? "" : " ") + label;
    }
    return registered;
  }
  void TypeToggleKey() {
    mSim->Input().TypeKey(kKeyF5, kControlOption);
    Turn(0.1);
  }

  std::unique_ptr<MMacroDomain> mDomain;
  std::map<UInt32, std::string> mLabels;
};

enum class Event { Register, Unregister, Toggle, Deactivator, PaletteCloses };

struct Step {
  Event event;
  std::string registered;  // the macros registered afterwards
  Strings hooks;           // what the palette and the toggle display saw meanwhile
};

struct ModeCase {
  SInt32 mode;
  std::vector<Step> steps;
};

// A toggle of a group that holds a deactivator use is also a key press: the press ends the
// activation first, and the toggle then starts a new one.
const ModeCase kModeCases[] = {
    {kMacroGroupActivateNormal,
     {{Event::Register, "A B", {}}, {Event::Toggle, "A B", {}}, {Event::Deactivator, "A B", {}},
      {Event::Unregister, "", {}}}},
    {kMacroGroupActivateOnce,
     {{Event::Register, "T", {}},
      {Event::Toggle, "A B T", {"shown enabled"}},
      {Event::Deactivator, "T", {}},
      {Event::Toggle, "A B T", {"shown enabled"}},
      {Event::Toggle, "A B T", {"shown enabled"}},
      {Event::Unregister, "", {}},
      {Event::Deactivator, "", {}},
      {Event::Register, "T", {}}}},
    {kMacroGroupActivateToggle,
     {{Event::Register, "T", {}},
      {Event::Toggle, "A B T", {"shown enabled"}},
      {Event::Deactivator, "A B T", {}},
      {Event::Toggle, "T", {"shown disabled"}},
      {Event::Toggle, "A B T", {"shown enabled"}},
      {Event::Unregister, "", {}},
      {Event::Register, "T", {}}}},
    {kMacroGroupActivatePaletteOnce,
     {{Event::Register, "T", {}},
      {Event::Toggle, "A B T", {"palette opened"}},
      {Event::Deactivator, "T", {"palette killed"}},
      {Event::Toggle, "A B T", {"palette opened"}},
      {Event::Toggle, "A B T", {"palette killed", "palette opened"}},
      {Event::Unregister, "", {"palette killed"}}}},
    {kMacroGroupActivatePaletteToggle,
     {{Event::Register, "T", {}},
      {Event::Toggle, "A B T", {"palette opened"}},
      {Event::Deactivator, "A B T", {}},
      {Event::Toggle, "T", {"palette killed"}},
      {Event::Toggle, "A B T", {"palette opened"}},
      {Event::PaletteCloses, "T", {}},
      {Event::Unregister, "", {}}}},
    {kMacroGroupActivatePaletteAlways,
     {{Event::Register, "A B T", {"palette opened"}},
      {Event::Toggle, "T", {"palette killed"}},
      {Event::Toggle, "A B T", {"palette opened"}},
      {Event::Unregister, "", {"palette killed"}},
      {Event::Register, "A B T", {"palette opened"}},
      {Event::PaletteCloses, "T", {}}}},
};

const char* NameOf(Event inEvent) {
  switch (inEvent) {
    case Event::Register: return "register";
    case Event::Unregister: return "unregister";
    case Event::Toggle: return "toggle";
    case Event::Deactivator: return "MacroDeactivator";
    case Event::PaletteCloses: return "palette closes";
  }
  return "?";
}

TEST_F(MMacroGroupTest, EachActivationModeRegistersWhatItsToggleMacroAndTheDeactivatorSay) {
  for (const ModeCase& c : kModeCases) {
    MMacroGroup* group = NewGroup(c.mode);
    EXPECT_EQ(group->GetToggleMacroSerial() != 0, c.mode != kMacroGroupActivateNormal);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      SCOPED_TRACE("mode " + std::to_string(c.mode) + ", step " + std::to_string(i + 1) + ": " + NameOf(step.event));
      switch (step.event) {
        case Event::Register: group->RegisterMacroTriggers(); break;
        case Event::Unregister: group->UnregisterMacroTriggers(); break;
        case Event::Toggle: TypeToggleKey(); break;
        case Event::Deactivator:
          XNotificationCenter::PostNotification(CFSTR("MacroDeactivator"), nullptr, true);
          Turn();
          break;
        case Event::PaletteCloses:
          ASSERT_NE(mOpenPalette, nullptr);
          mOpenPalette->CloseByItself();
          break;
      }
      EXPECT_EQ(Registered(*group), step.registered);
      EXPECT_EQ(TakeHooks(), step.hooks);
    }
    mDomain->DeleteAllGroups();
    mLabels.clear();
    EXPECT_TRUE(TakeHooks().empty());
  }
  EXPECT_TRUE(LogLinesWith("Assertion Failed").empty());
}

TEST_F(MMacroGroupTest, TheRegisterLogShowsTheFlagsAsEachStepFoundThem) {
  MMacroGroup* group = NewGroup(kMacroGroupActivateToggle);
  group->RegisterMacroTriggers();
  TypeToggleKey();
  TypeToggleKey();
  group->UnregisterMacroTriggers();
  EXPECT_THAT(LogLinesWith("mIsActive="),
              ElementsAre("RegisterMacroTriggers set G (mIsActive=1,mIsActivateEnabled=0,mWantsToBeRegistered=0)",
                          "Apple RegisterTriggers to Toggle Macro Toggle G "
                          "(mIsActive=1,mIsActivateEnabled=0,mWantsToBeRegistered=0)",
                          "DoMacroGroupToggle set G (mIsActive=1,mIsActivateEnabled=0,mWantsToBeRegistered=1)",
                          "RegisterMacroTriggers set G (mIsActive=1,mIsActivateEnabled=1,mWantsToBeRegistered=1)",
                          "Apply Macro RegisterTriggers (mIsActive=1,mIsActivateEnabled=1,mWantsToBeRegistered=1)",
                          "DoMacroGroupToggle set G (mIsActive=1,mIsActivateEnabled=1,mWantsToBeRegistered=1)",
                          "ClearIsActivateEnabled set G (mIsActive=1,mIsActivateEnabled=1,mWantsToBeRegistered=1)",
                          "RegisterMacroTriggers set G (mIsActive=1,mIsActivateEnabled=0,mWantsToBeRegistered=1)",
                          "Apple RegisterTriggers to Toggle Macro Toggle G "
                          "(mIsActive=1,mIsActivateEnabled=0,mWantsToBeRegistered=1)",
                          "UnregisterMacroTriggers set G (mIsActive=1,mIsActivateEnabled=0,mWantsToBeRegistered=1)"));
  EXPECT_THAT(LogLinesWith("Macro group G"), ElementsAre("Macro group G enabled", "Macro group G disabled"));
}

TEST_F(MMacroGroupTest, ADisabledGroupRegistersNothingAndAToggleOfAnUnregisteredGroupIsRefused) {
  MMacroGroup* disabled = NewGroup(kMacroGroupActivateNormal);
  disabled->SetIsActive(false);
  disabled->RegisterMacroTriggers();
  EXPECT_EQ(Registered(*disabled), "");
  EXPECT_TRUE(disabled->WantsToBeRegistered());

  MMacroGroup* toggled = NewGroup(kMacroGroupActivateToggle);
  toggled->DoMacroGroupToggle();
  EXPECT_EQ(Registered(*toggled), "");
  EXPECT_EQ(LogLinesWith("Assertion Failed: mWantsToBeRegistered").size(), 1u);
  EXPECT_TRUE(TakeHooks().empty());
}

TEST_F(MMacroGroupTest, TheIconShowsTheModesBadgeAndIsDimmedWhileTheGroupIsDisabled) {
  MMacroGroup group;
  std::map<SInt32, QImage> images;
  for (SInt32 mode = 0; mode <= 5; ++mode) {
    group.SetActivate(mode);
    images[mode] = ImageOf(group.GetIcon());
  }
  EXPECT_EQ(images[0], ImageOf(XIcon(kSystemIconsCreator, MakeOSType("fldr"))));
  EXPECT_EQ(images[1], images[2]);
  EXPECT_EQ(images[3], images[4]);
  EXPECT_EQ(images[3], images[5]);
  EXPECT_NE(images[1], images[0]);
  EXPECT_NE(images[3], images[0]);
  EXPECT_NE(images[1], images[3]);
  group.SetActivate(6);
  EXPECT_FALSE(group.GetIcon().Defined());

  group.SetActivate(kMacroGroupActivateOnce);
  EXPECT_EQ(ImageOf(group.GetListIcon()), images[1]);
  group.SetIsActive(false);
  EXPECT_EQ(ImageOf(group.GetListIcon()), ImageOf(XIcon::DimmedCopy(group.GetIcon())));
}

TEST_F(MMacroGroupTest, APaletteListsTheRegisteredMacrosButTheToggleMacroAndRunsThemFromThePalette) {
  MMacroGroup* group = NewGroup(kMacroGroupActivateToggle);
  group->RegisterMacroTriggers();
  TypeToggleKey();
  MMacro* unregistered = new MMacro;
  group->AddMacro(unregistered);

  std::vector<MacroPaletteItem*> items;
  group->AddPaletteItems(items);
  Strings names;
  for (MacroPaletteItem* item : items) names.push_back(TextOf(CFCS(item->GetMacro()->GetName()).Get()));
  EXPECT_THAT(names, ElementsAre("A", "B"));

  items[1]->Fire();
  for (MacroPaletteItem* item : items) delete item;
  EXPECT_EQ(LogLinesWith("B \u2014 from the group's palette").size(), 1u);
}

}  // namespace
