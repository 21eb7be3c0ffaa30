// The quick-macro file and the macros made from a group's quick-macro actions and toggle
// settings.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>

#include "Actions/AMacroGroupToggle.h"
#include "Actions/AQuickMacro.h"
#include "Actions/HActionList.h"
#include "Carbon/CarbonEvents.h"
#include "Macros/MMacro.h"
#include "Macros/QuickMacroFile.h"
#include "Triggers/THotKeyTrigger.h"
#include "support/MacroDomainTestSupport.h"

namespace {

using ::testing::ElementsAre;
using Strings = std::vector<std::string>;

// A comment action, kept in its stored form, with its text.
HBaseAction* NewComment(const std::string& inText) {
  CFCS text(MakeText(inText));
  CFContainer<CFMutableDictionaryRef> stored(CreateDictionaryOf({{"MacroActionType", CFSTR("Comment")}, {"Text", text.Get()}}));
  return HBaseAction::CreateFromDictionary(stored.Get());
}

Strings TextsOf(const HActionList& inList) {
  Strings texts;
  for (CFIndex i = 0; i < inList.GetCount(); ++i) {
    CFContainer<CFMutableDictionaryRef> stored(inList.Get(i)->CreateDictionary());
    texts.push_back(TextOf(static_cast<CFStringRef>(CFDictionaryGetValue(stored.Get(), CFSTR("Text")))));
  }
  return texts;
}

void Store(const char* inUID, std::initializer_list<const char*> inTexts) {
  HActionList list;
  for (const char* text : inTexts) list.Append(NewComment(text));
  CFCS uid(MakeText(inUID));
  SetQuickMacroActions(uid.Get(), list);
}

std::optional<Strings> Stored(const char* inUID) {
  HActionList list;
  CFCS uid(MakeText(inUID));
  if (!GetQuickMacroActions(uid.Get(), list)) return std::nullopt;
  return TextsOf(list);
}

class QuickMacroFileTest : public MacroDomainTest {
 protected:
  std::string Folder() const { return mRoot + "/config/Quorvane"; }
  std::string FilePath() const { return Folder() + "/Quick Macros.plist"; }
  // The files moved aside, by name.
  Strings SetAside() const {
    static const std::regex aside(R"(^Quick Macros\.plist\.unreadable-\d{8}-\d{6}$)");
    Strings names;
    if (!std::filesystem::exists(Folder())) return names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
      if (std::regex_match(entry.path().filename().string(), aside)) names.push_back(entry.path().filename());
    return names;
  }
};

TEST_F(QuickMacroFileTest, EachUIDKeepsItsOwnActionsThroughThePrivateXMLFile) {
  EXPECT_EQ(Stored("A"), std::nullopt) << "no file yet";
  Store("A", {"one", "two"});
  Store("B", {"three"});
  Store("A", {"four"});
  EXPECT_EQ(Stored("A"), Strings{"four"});
  EXPECT_EQ(Stored("B"), Strings{"three"});
  EXPECT_EQ(Stored("a"), std::nullopt) << "UIDs are exact";
  Store("C", {});
  EXPECT_EQ(Stored("C"), Strings{});

  EXPECT_EQ(ReadTextFile(FilePath()).rfind("<?xml", 0), 0u);
  EXPECT_EQ(ModeOf(FilePath()), 0600u);
  // An empty file, as a first save cut short leaves it, holds nothing and is no unreadable one.
  WriteTextFile(FilePath(), "");
  EXPECT_EQ(Stored("A"), std::nullopt);
  EXPECT_TRUE(SetAside().empty());
}

TEST_F(QuickMacroFileTest, AnUnreadableFileIsMovedAsideOnceAndNeverWrittenOver) {
  const struct {
    const char* what;
    std::string contents;
  } cases[] = {{"no property list", "Quick macros, but not as a property list\n"},
               {"no dictionary",
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array/>\n</plist>\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : SetAside()) std::filesystem::remove(Folder() + "/" + name);
    WriteTextFile(FilePath(), c.contents);
    const size_t logged = LogLinesWith("Quick Macros.plist cannot be read").size();

    EXPECT_EQ(Stored("A"), std::nullopt);
    const Strings aside = SetAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadTextFile(Folder() + "/" + aside[0]), c.contents);
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    const Strings said = LogLinesWith("Quick Macros.plist cannot be read");
    ASSERT_EQ(said.size(), logged + 1);
    EXPECT_EQ(said.back(),
              "Quick Macros.plist cannot be read: it was moved aside as \"" + aside[0] + "\" and a new file is started");

    EXPECT_EQ(Stored("A"), std::nullopt);
    Store("A", {"one"});
    EXPECT_EQ(Stored("A"), Strings{"one"});
    EXPECT_EQ(SetAside(), aside);
    EXPECT_EQ(ReadTextFile(Folder() + "/" + aside[0]), c.contents);
    EXPECT_EQ(LogLinesWith("Quick Macros.plist cannot be read").size(), logged + 1) << "moved aside once";
  }
}

// A group in the toggle mode whose macro "Recorder" holds two quick-macro actions.
TEST_F(QuickMacroFileTest, AGroupBuildsItsQuickMacrosAndItsToggleMacroFromTheirSettings) {
  Store("QM-1", {"typed", "clicked"});
  MMacroGroup group;
  CFCS groupName(MakeText("G"));
  group.SetName(groupName.Get());
  group.SetActivate(kMacroGroupActivateToggle);
  group.SetToggleKeyCodeAndModifiers(96, controlKey);
  group.SetToggleInPalette(true);
  auto* holder = new MMacro;
  CFCS holderName(MakeText("Recorder"));
  holder->SetName(holderName.Get());
  CFContainer<CFNumberRef> f6(CreateIntNumber(97)), none(CreateIntNumber(32767)), option(CreateIntNumber(optionKey)),
      noModifiers(CreateIntNumber(0));
  for (CFMutableDictionaryRef stored :
       {CreateDictionaryOf({{"MacroActionType", CFSTR("QuickMacro")}, {"QuickMacroUID", CFSTR("QM-1")},
                            {"KeyCode", f6.Get()}, {"Modifiers", option.Get()}, {"AddToMacroPalette", kCFBooleanTrue}}),
        CreateDictionaryOf({{"MacroActionType", CFSTR("QuickMacro")}, {"UID", CFSTR("QM-2")}, {"KeyCode", none.Get()},
                            {"Modifiers", noModifiers.Get()}, {"EnableRepeat", kCFBooleanFalse},
                            {"AddToStatusMenu", kCFBooleanTrue}})}) {
    holder->AddAction(HBaseAction::CreateFromDictionary(stored));
    CFRelease(stored);
  }
  group.AddMacro(holder);
  group.ResyncGroup();

  // The triggers of a macro: "hot key <code>/<modifiers>/<fire type>" or the trigger type.
  const auto Triggers = [](MMacro* inMacro) {
    Strings triggers;
    for (CFIndex i = 0; i < inMacro->GetTriggers().GetCount(); ++i) {
      TBaseTrigger* trigger = inMacro->GetTriggers().Get(i);
      if (THotKeyTrigger* hotKey = trigger->GetHotKeyTrigger())
        triggers.push_back("hot key " + std::to_string(hotKey->GetKeyCode()) + "/" +
                           std::to_string(hotKey->GetModifiers()) + "/" + std::to_string(hotKey->GetFireType()));
      else
        triggers.push_back("type " + std::to_string(trigger->GetTriggerType()));
    }
    return triggers;
  };
  CFCS holderUID(holder->GetUID());
  for (const char* uid : {"qm-1", "QM-2"}) {
    SCOPED_TRACE(uid);
    MMacro* quick = group.FindMacroByUID(CFCS(MakeText(uid)).Get());
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->GetGroup(), &group);
    EXPECT_EQ(TextOf(CFCS(quick->GetName()).Get()), "Quick Macro of Recorder");
    EXPECT_EQ(TextOf(CFCS(quick->GetEditUID()).Get()), TextOf(holderUID.Get()));
  }
  MMacro* first = group.FindMacroByUID(CFSTR("QM-1"));
  EXPECT_THAT(Triggers(first), ElementsAre("hot key 97/2048/1", "type 5"));
  EXPECT_EQ(TextsOf(first->GetActionList()), (Strings{"typed", "clicked"}));
  MMacro* second = group.FindMacroByUID(CFSTR("QM-2"));
  EXPECT_THAT(Triggers(second), ElementsAre("type 6"));
  EXPECT_EQ(second->GetActionCount(), 0);

  MMacro* toggle = group.GetMacroBySerial(group.GetToggleMacroSerial());
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(TextOf(CFCS(toggle->GetName()).Get()), "Toggle G");
  EXPECT_EQ(TextOf(CFCS(toggle->GetEditUID()).Get()), TextOf(CFCS(group.GetUID()).Get()));
  EXPECT_THAT(Triggers(toggle), ElementsAre("hot key 96/4096/0", "type 5"));
  ASSERT_EQ(toggle->GetActionCount(), 1);
  ASSERT_EQ(toggle->GetAction(0)->GetActionType(), hkaMacroGroupToggle);
  EXPECT_EQ(static_cast<AMacroGroupToggle*>(toggle->GetAction(0))->GetMacroGroupSerial(), group.GetSerial());
}

}  // namespace
