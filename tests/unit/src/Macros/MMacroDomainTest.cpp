// The macro domain: one per process, the groups following the front application of the
// simulated desktop, lookups and lists across groups, and the rebuild of the engine's macros.
#include <gmock/gmock.h>

#include "Actions/AProgramSwitcher.h"
#include "Actions/HBaseAction.h"
#include "Carbon/CarbonEvents.h"
#include "XCAF/CSClipboardDomain.h"
#include "Macros/MMacro.h"
#include "Macros/MMacroDomain.h"
#include "Triggers/THotKeyTrigger.h"
#include "support/MacroDomainTestSupport.h"
#include "support/NotificationTestSupport.h"

namespace {

using ::testing::ElementsAre;
using Strings = std::vector<std::string>;

constexpr UInt32 kControlOption = controlKey | optionKey;

class MMacroDomainTest : public MacroDomainTest {
 protected:
  void SetUp() override {
    MacroDomainTest::SetUp();
    SetDebugPreference("<string>register</string>");
    XLogResetDebugLevelForTesting();
  }
  void TearDown() override {
    mDomain.reset();
    MacroDomainTest::TearDown();
  }

  MMacroGroup* NewGroup(const std::string& inName, SInt32 inTargeting = MMacroAppTarget::kAllApplications,
                        std::vector<ProcessSerialNumber> inApplications = {}) {
    CFCS name(MakeText(inName));
    MMacroGroup* group = mDomain->GetOrCreateGroupNamed(name.Get());
    MMacroAppTarget target;
    target.mTargeting = inTargeting;
    for (const ProcessSerialNumber& psn : inApplications) target.mTargetingApps.Append(XApplicationIdentifier(psn));
    group->SetAppTarget(target);
    return group;
  }
  // A macro of the group with hot keys on the given keys (control-option), and optionally an
  // action that notes its runs.
  MMacro* NewMacro(MMacroGroup* inGroup, const std::string& inName, std::vector<UInt16> inKeys = {},
                   bool inWithAction = false) {
    auto* macro = new MMacro;
    CFCS name(MakeText(inName));
    macro->SetName(name.Get());
    for (UInt16 key : inKeys) {
      auto* hotKey = static_cast<THotKeyTrigger*>(TTriggerFactory(kTrigger_HotKey).CreateTrigger());
      hotKey->SetKeyCodeAndModifiers(key, kControlOption);
      macro->AddTrigger(hotKey);
    }
    if (inWithAction) {
      TestAction::Behaviour behaviour;
      behaviour.label = inName;
      macro->AddAction(new TestAction(mJournal, behaviour));
      macro->SetName(name.Get());
    }
    inGroup->AddMacro(macro);
    return macro;
  }
  static Strings RegisteredGroups(MMacroDomain& inDomain) {
    Strings names;
    inDomain.ForEachGroup(
        [](const UInt32&, MMacroGroup* const& group, void* context) {
          if (group->WantsToBeRegistered()) static_cast<Strings*>(context)->push_back(TextOf(CFCS(group->GetName()).Get()));
        },
        &names);
    return names;
  }

  std::unique_ptr<MMacroDomain> mDomain;
};

TEST_F(MMacroDomainTest, GroupsFollowTheFrontApplicationByTheirTargetUnregisteringFirst) {
  InstallApplication("TextEdit");
  InstallApplication("Mail");
  InstallApplication("Notes");
  const ProcessSerialNumber textEdit = StartApplication("TextEdit");
  const ProcessSerialNumber mail = StartApplication("Mail");
  const ProcessSerialNumber notes = StartApplication("Notes");
  XRunningApplicationsList::Start();
  RecordingObserver adjusted;
  adjusted.Observe("ZX_AdjustedMacrosForApp");
  mDomain = std::make_unique<MMacroDomain>();
  Turn();
  EXPECT_EQ(adjusted.mReceived.size(), 1u);

  // "only" and "all but" share a hot key: it moves between them.
  NewMacro(NewGroup("all"), "a", {0});
  NewMacro(NewGroup("only", MMacroAppTarget::kOnlyListed, {textEdit}), "o", {40});
  NewMacro(NewGroup("all but", MMacroAppTarget::kAllButListed, {textEdit}), "b", {40});
  NewMacro(NewGroup("invalid", MMacroAppTarget::kInvalid, {textEdit}), "i", {1});

  const struct {
    ProcessSerialNumber front;
    Strings registered;
  } changes[] = {{textEdit, {"all", "only"}}, {mail, {"all", "all but"}}, {notes, {"all", "all but"}},
                 {textEdit, {"all", "only"}}};
  size_t count = 1;
  for (const auto& change : changes) {
    SCOPED_TRACE(count);
    UserActivates(change.front);
    Turn();
    EXPECT_EQ(RegisteredGroups(*mDomain), change.registered);
    // Once per change, also when no group changed.
    EXPECT_EQ(adjusted.mReceived.size(), ++count);
  }
  // The invalid target never matches, and says so each time.
  EXPECT_EQ(LogLinesWith("Assertion Failed: false").size(), 4u);

  // On the way to Mail the hot key was let go by "only" before "all but" took it.
  const Strings steps = LogLinesWith("MacroTriggers set");
  const auto first = [&](const std::string& line) { return std::find(steps.begin(), steps.end(), line) - steps.begin(); };
  EXPECT_LT(first("UnregisterMacroTriggers set only (mIsActive=1,mIsActivateEnabled=1,mWantsToBeRegistered=1)"),
            first("RegisterMacroTriggers set all but (mIsActive=1,mIsActivateEnabled=1,mWantsToBeRegistered=0)"));
}

TEST_F(MMacroDomainTest, ASecondDomainThrowsAndLeavesTheFirstInPlace) {
  mDomain = std::make_unique<MMacroDomain>();
  CSClipboardDomain* clipboards = CSClipboardDomain::GetDomain();
  ASSERT_NE(clipboards, nullptr);
  const Thrown thrown = ThrownBy([] { MMacroDomain second; });
  EXPECT_EQ(thrown.code, -123);
  EXPECT_EQ(thrown.message, "gMacroDomain == NULL");
  EXPECT_EQ(GetMacroDomain(), mDomain.get());
  EXPECT_EQ(CSClipboardDomain::GetDomain(), clipboards);

  // It still follows the front application.
  InstallApplication("Mail");
  XRunningApplicationsList::Start();
  NewGroup("all");
  UserActivates(StartApplication("Mail"));
  EXPECT_EQ(RegisteredGroups(*mDomain), Strings{"all"});
  mDomain.reset();
  EXPECT_EQ(GetMacroDomain(), nullptr);
  EXPECT_EQ(CSClipboardDomain::GetDomain(), nullptr);
}

TEST_F(MMacroDomainTest, LookupsIgnoreCaseAndCountOnlyRegisteredMacrosInGroupOrder) {
  mDomain = std::make_unique<MMacroDomain>();
  MMacroGroup* first = NewGroup("first");
  MMacroGroup* second = NewGroup("second");
  MMacro* secondMail = NewMacro(second, "Mail", {}, true);
  MMacro* firstMail = NewMacro(first, "Mail", {}, true);
  MMacro* other = NewMacro(first, "Other", {}, true);
  mDomain->AdjustMacrosForApp(XApplicationIdentifier());
  MMacro* unregistered = NewMacro(first, "mail");

  UInt32 count = 0;
  MMacro* found = nullptr;
  CFCS mail(MakeText("MAIL"));
  mDomain->FindMacros(mail.Get(), count, found);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(found, firstMail) << "the group made first comes first";
  CFCS nothing(MakeText("Calendar"));
  mDomain->FindMacros(nothing.Get(), count, found);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(found, nullptr);

  // By UID every macro is found, registered or not.
  CFCS unregisteredUID(unregistered->GetUID());
  EXPECT_EQ(mDomain->FindMacroByUID(unregisteredUID.Get()), unregistered);

  // A UID typed in upper case runs its macro.
  CFCS uid(other->GetUID());
  CFContainer<CFMutableStringRef> upper(CFStringCreateMutableCopy(nullptr, 0, uid.Get()));
  CFStringUppercase(upper.Get(), nullptr);
  EXPECT_EQ(mDomain->ExecuteMacrosByName(upper.Get()), 1u);
  EXPECT_EQ(mDomain->ExecuteMacrosByName(mail.Get()), 2u);
  Turn(0.1);
  EXPECT_THAT(mJournal->What(), ::testing::UnorderedElementsAre("Other", "Mail", "Mail"));
  EXPECT_EQ(LogLinesWith("Other \u2014 by the name " + TextOf(upper.Get())).size(), 1u);
  EXPECT_EQ(LogLinesWith("Mail \u2014 by the name MAIL").size(), 2u);
  (void)secondMail;
}

TEST_F(MMacroDomainTest, GroupNamesAreFoundWithLetterCaseCounting) {
  mDomain = std::make_unique<MMacroDomain>();
  MMacroGroup* mail = NewGroup("Mail");
  CFCS lower(MakeText("mail"));
  MMacroGroup* found = nullptr;
  EXPECT_FALSE(mDomain->FindGroupNamed(lower.Get(), found));
  MMacroGroup* second = mDomain->GetOrCreateGroupNamed(lower.Get());
  EXPECT_NE(second, mail);
  EXPECT_EQ(NewGroup("Mail"), mail);
  EXPECT_GT(second->GetSerial(), mail->GetSerial());
}

// The sort key is the whole name; a sorting prefix such as "01)" is left out of the name shown.
TEST_F(MMacroDomainTest, MacroListsHoldRegisteredMacrosOfTheKindSortedByNameInSortedGroups) {
  mDomain = std::make_unique<MMacroDomain>();
  MMacroGroup* work = NewGroup("02)Work");
  MMacroGroup* empty = NewGroup("Empty");
  MMacroGroup* home = NewGroup("home");
  NewMacro(work, "Mail 10", {2});
  NewMacro(work, "01)Mail", {3, 4});
  NewMacro(work, "(1)Mail", {5});
  NewMacro(work, "mail 9");
  MMacro* web = NewMacro(home, "Web");
  web->AddTrigger(TTriggerFactory(kTrigger_PublicWeb).CreateTrigger());
  mDomain->AdjustMacrosForApp(XApplicationIdentifier());
  NewMacro(work, "Late", {6});  // added after registering: not listed
  (void)empty;

  const auto Entries = [](CFArrayRef inList, const char* inKey) {
    Strings values;
    for (CFIndex i = 0; i < CFArrayGetCount(inList); ++i) {
      auto entry = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(inList, i));
      CFTypeRef value = CFDictionaryGetValue(entry, CFCS(MakeText(inKey)).Get());
      if (!value)
        values.push_back("-");
      else if (CFGetTypeID(value) == CFNumberGetTypeID()) {
        SInt64 number = 0;
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt64Type, &number);
        values.push_back(std::to_string(number));
      } else
        values.push_back(TextOf(static_cast<CFStringRef>(value)));
    }
    return values;
  };

  CFContainer<CFMutableArrayRef> all(mDomain->CopyMacroList(kMacroListAll));
  EXPECT_THAT(Entries(all.Get(), "sort"), ElementsAre("02)Work", "home"));
  EXPECT_THAT(Entries(all.Get(), "name"), ElementsAre("Work", "home"));
  auto workMacros = static_cast<CFArrayRef>(
      CFDictionaryGetValue(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(all.Get(), 0)), CFSTR("macros")));
  EXPECT_THAT(Entries(workMacros, "sort"), ElementsAre("(1)Mail", "01)Mail", "mail 9", "Mail 10"));
  EXPECT_THAT(Entries(workMacros, "name"), ElementsAre("(1)Mail", "Mail", "mail 9", "Mail 10"));
  EXPECT_THAT(Entries(workMacros, "key"), ElementsAre("-", "-", "-", "-"));

  CFContainer<CFMutableArrayRef> web_(mDomain->CopyMacroList(kMacroListPublicWeb));
  EXPECT_THAT(Entries(web_.Get(), "name"), ElementsAre("home"));

  CFContainer<CFMutableArrayRef> hotKeys(mDomain->CopyMacroList(kMacroListHotKeys));
  ASSERT_EQ(CFArrayGetCount(hotKeys.Get()), 1);
  auto keyed = static_cast<CFArrayRef>(
      CFDictionaryGetValue(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(hotKeys.Get(), 0)), CFSTR("macros")));
  EXPECT_THAT(Entries(keyed, "name"), ElementsAre("(1)Mail", "Mail", "Mail", "Mail 10"));
  EXPECT_THAT(Entries(keyed, "keycode"), ElementsAre("5", "3", "4", "2"));
  EXPECT_THAT(Entries(keyed, "modifiers"), ElementsAre("6144", "6144", "6144", "6144"));
  EXPECT_THAT(Entries(keyed, "key"), ElementsAre("\u2303+\u2325 G", "\u2303+\u2325 F", "\u2303+\u2325 H", "\u2303+\u2325 D"));
  EXPECT_THAT(Entries(keyed, "uid"), ::testing::Each(::testing::Ne("-")));

  CFContainer<CFMutableArrayRef> none(mDomain->CopyMacroList(3));
  EXPECT_EQ(CFArrayGetCount(none.Get()), 0);
  CFContainer<CFMutableArrayRef> emptyGroup(empty->CopyMacroList(kMacroListAll));
  EXPECT_EQ(CFArrayGetCount(emptyGroup.Get()), 0);
}

TEST_F(MMacroDomainTest, ARebuildMakesTheThreeSwitcherMacrosAndAnEmptyDefaultGroup) {
  mDomain = std::make_unique<MMacroDomain>();
  NewMacro(NewGroup("old"), "gone", {7});
  RebuildMacroDomain();
  mDomain->ResyncAllGroups();
  mDomain->AdjustMacrosForApp(XApplicationIdentifier());

  Strings groups;
  mDomain->ForEachGroup(
      [](const UInt32&, MMacroGroup* const& group, void* context) {
        static_cast<Strings*>(context)->push_back(TextOf(CFCS(group->GetName()).Get()));
      },
      &groups);
  EXPECT_THAT(groups, ElementsAre("Switchers", "Global Macros"));

  CFContainer<CFMutableArrayRef> hotKeys(mDomain->CopyMacroList(kMacroListHotKeys));
  ASSERT_EQ(CFArrayGetCount(hotKeys.Get()), 1) << "the default group has no entries";
  auto switchers = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(hotKeys.Get(), 0));
  EXPECT_EQ(TextOf(static_cast<CFStringRef>(CFDictionaryGetValue(switchers, CFSTR("name")))), "Switchers");
  auto macros = static_cast<CFArrayRef>(CFDictionaryGetValue(switchers, CFSTR("macros")));
  Strings listed;
  for (CFIndex i = 0; i < CFArrayGetCount(macros); ++i) {
    auto entry = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(macros, i));
    listed.push_back(TextOf(static_cast<CFStringRef>(CFDictionaryGetValue(entry, CFSTR("name")))) + ": " +
                     TextOf(static_cast<CFStringRef>(CFDictionaryGetValue(entry, CFSTR("key")))));
  }
  EXPECT_THAT(listed, ElementsAre("Application Launcher: \u2303+\u2318 \u21e5", "Program Switcher: \u2318 \u21e5",
                                  "Window Switcher: \u2303 \u21e5"));

  // Each with one action, its hot key on Tab, fired when pressed, and a status-menu trigger.
  const struct {
    SInt32 actionType;
    UInt32 modifiers;
  } expected[] = {{hkaApplicationLauncher, controlKey | cmdKey}, {hkaProgramSwitcher, cmdKey},
                  {hkaWindowSwitcher, controlKey}};
  ASSERT_EQ(CFArrayGetCount(macros), 3);
  for (CFIndex i = 0; i < 3; ++i) {
    SCOPED_TRACE(listed[i]);
    auto uid = static_cast<CFStringRef>(
        CFDictionaryGetValue(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(macros, i)), CFSTR("uid")));
    MMacro* macro = mDomain->FindMacroByUID(uid);
    ASSERT_NE(macro, nullptr);
    ASSERT_EQ(macro->GetActionCount(), 1);
    EXPECT_EQ(macro->GetAction(0)->GetActionType(), expected[i].actionType);
    ASSERT_EQ(macro->GetTriggers().GetCount(), 2);
    THotKeyTrigger* hotKey = macro->GetHotKeyTrigger();
    ASSERT_NE(hotKey, nullptr);
    EXPECT_EQ(hotKey->GetKeyCode(), 48u);
    EXPECT_EQ(hotKey->GetModifiers(), expected[i].modifiers);
    EXPECT_EQ(hotKey->GetFireType(), THotKeyTrigger::Pressed);
    EXPECT_EQ(macro->GetTriggers().Get(1)->GetTriggerType(), kTrigger_StatusMenu);
  }
  // The macros hold clones: the switcher definitions keep their own.
  EXPECT_NE(mDomain->FindMacroByUID(static_cast<CFStringRef>(CFDictionaryGetValue(
                static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(macros, 1)), CFSTR("uid"))))
                ->GetAction(0),
            QVMacroDomain::GetProgramSwitcherAction());

  MMacroGroup* switcherGroup = mDomain->GetSwitcherGroup();
  CFCS gone(MakeText("gone"));
  UInt32 count = 1;
  MMacro* found = nullptr;
  mDomain->FindMacros(gone.Get(), count, found);
  EXPECT_EQ(count, 0u) << "the old groups went with the rebuild";
  MMacroGroup* defaultGroup = mDomain->GetDefaultGroup();
  CFContainer<CFMutableArrayRef> defaultList(defaultGroup->CopyMacroList(kMacroListAll));
  EXPECT_EQ(CFArrayGetCount(defaultList.Get()), 0);
  EXPECT_GT(defaultGroup->GetSerial(), switcherGroup->GetSerial());
}

}  // namespace
