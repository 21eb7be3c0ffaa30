#include <gtest/gtest.h>

#include <memory>

#include "Actions/HBaseAction.h"
#include "Actions/HStoredAction.h"
#include "CoreFoundation/CFPropertyList.h"
#include "support/EngineTestSupport.h"
#include "Carbon/OSTypes.h"

namespace {

class HBaseActionTest : public EngineTest {};

CFStringRef Name(const char* text) { return CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8); }

TEST_F(HBaseActionTest, UnusableDictionariesAreRejectedWithTheFailedCondition) {
  CFCS none(Name("NONE")), wrongCase(Name("pause")), unknown(Name("Teleport"));
  CFContainer<CFNumberRef> number(CreateIntNumber(38));
  const struct {
    const char* name;
    CFTypeRef type;  // NULL: no "MacroActionType"
  } cases[] = {{"NONE", none.Get()}, {"missing", nullptr}, {"a number", number.Get()},
               {"wrong letter case", wrongCase.Get()}, {"no such type", unknown.Get()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFContainer<CFMutableDictionaryRef> dictionary(CreateDictionaryOf({}));
    if (c.type) CFDictionarySetValue(dictionary.Get(), CFSTR("MacroActionType"), c.type);
    const Thrown thrown = ThrownBy([&] { delete HBaseAction::CreateFromDictionary(dictionary.Get()); });
    EXPECT_EQ(thrown.code, -123);
    EXPECT_EQ(thrown.message, "actionType != hkaNone");
  }

  for (CFTypeRef notADictionary : {static_cast<CFTypeRef>(nullptr), static_cast<CFTypeRef>(number.Get())}) {
    const Thrown thrown = ThrownBy(
        [&] { delete HBaseAction::CreateFromDictionary(static_cast<CFDictionaryRef>(notADictionary)); });
    EXPECT_EQ(thrown.code, -123);
    EXPECT_EQ(thrown.message, "actionDictionary && actionDictionary->IsCorrectTypeID()");
  }
}

TEST_F(HBaseActionTest, OnlyTypesOneToFiftyFiveCanBeCreated) {
  for (SInt32 type : {0, -1, 56, 1000}) {
    const Thrown thrown = ThrownBy([&] { delete HBaseAction::CreateActionOfType(type); });
    EXPECT_EQ(thrown.code, -123) << type;
    EXPECT_EQ(thrown.message, "false") << type;
  }
}

TEST_F(HBaseActionTest, FlagsTakeTheirDefaultsWhenMissingOrNotBooleans) {
  CFCS type(Name("Pause"));
  CFCS text(Name("yes"));
  const struct {
    const char* name;
    CFTypeRef isActive;
    CFTypeRef isDisclosed;
    bool active;
    bool disclosed;
  } cases[] = {
      {"missing", nullptr, nullptr, true, false},
      {"not booleans", text.Get(), text.Get(), true, false},
      {"stored", kCFBooleanFalse, kCFBooleanTrue, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFContainer<CFMutableDictionaryRef> dictionary(CreateDictionaryOf({{"MacroActionType", type.Get()}}));
    if (c.isActive) CFDictionarySetValue(dictionary.Get(), CFSTR("IsActive"), c.isActive);
    if (c.isDisclosed) CFDictionarySetValue(dictionary.Get(), CFSTR("IsDisclosed"), c.isDisclosed);
    std::unique_ptr<HBaseAction> action(HBaseAction::CreateFromDictionary(dictionary.Get()));
    EXPECT_EQ(action->IsActive(), c.active);
    EXPECT_EQ(action->IsDisclosed(), c.disclosed);
  }
}

// Types whose own class is not built yet keep their own keys, nested values included, so that
// nothing the editor stored is lost on the way through the engine.
TEST_F(HBaseActionTest, EveryStoredTypeRoundTripsWithItsFlagsAndOwnKeys) {
  CFCS text(Name("Hello %LongDate%"));
  CFContainer<CFNumberRef> code(CreateIntNumber(36));
  CFContainer<CFMutableDictionaryRef> nested(CreateDictionaryOf({{"Name", text.Get()}}));
  const void* elements[] = {nested.Get(), code.Get()};
  CFContainer<CFArrayRef> list(CFArrayCreate(nullptr, elements, 2, &kCFTypeArrayCallBacks));

  for (SInt32 type = 1; type < kActionTypeCount; ++type) {
    SCOPED_TRACE(type);
    // A type with a class of its own has its own tests.
    if (!dynamic_cast<HStoredAction*>(std::unique_ptr<HBaseAction>(HBaseAction::CreateActionOfType(type)).get()))
      continue;
    CFContainer<CFMutableDictionaryRef> original(
        CreateDictionaryOf({{"MacroActionType", gActionTypeNames[type]}, {"IsActive", kCFBooleanFalse},
                            {"IsDisclosed", kCFBooleanTrue}, {"Text", text.Get()}, {"KeyCode", code.Get()},
                            {"Things", list.Get()}}));
    std::unique_ptr<HBaseAction> action(HBaseAction::CreateFromDictionary(original.Get()));
    EXPECT_EQ(action->GetActionType(), type);
    CFContainer<CFMutableDictionaryRef> written(action->CreateDictionary());
    EXPECT_TRUE(CFEqual(written.Get(), original.Get()));

    std::unique_ptr<HBaseAction> fresh(HBaseAction::CreateActionOfType(type));
    EXPECT_EQ(fresh->GetActionType(), type);
    EXPECT_TRUE(fresh->IsActive());
    EXPECT_FALSE(fresh->IsDisclosed());
    std::unique_ptr<HBaseAction> clone(action->Clone());
    CFContainer<CFMutableDictionaryRef> cloneWritten(clone->CreateDictionary());
    EXPECT_TRUE(CFEqual(cloneWritten.Get(), original.Get()));
  }
}

TEST_F(HBaseActionTest, AStoredTypeFailsWithAClearMessageWhenRun) {
  // The stored form itself, whichever types the factory still gives it to.
  std::unique_ptr<HBaseAction> action(new HStoredAction(hkaQuitAll));
  UInt32 keyCode = 32767, modifiers = 0;
  const Thrown thrown = ThrownBy([&] { action->Execute(&keyCode, &modifiers); });
  EXPECT_NE(thrown.code, 0);
  EXPECT_EQ(thrown.message, "The action \"QuitAll\" cannot be performed by this version of the engine");
  EXPECT_TRUE(action->IsActionCompleted());
}

TEST_F(HBaseActionTest, SearchIgnoresLetterCaseAndAccentsAndAnEmptyTextMatchesAll) {
  TestAction action(mJournal, {});
  action.SetTitle("Caf\u00e9 Cr\u00e8me");
  CFCS empty(Name("")), plain(Name("CAFE CREME")), part(Name("r\u00c8m")), other(Name("tea"));
  CFCS typeTitle(Name("HKCOMMENT"));  // the untranslated type title is its key
  EXPECT_TRUE(action.MatchesSearch(empty.Get()));
  EXPECT_TRUE(action.MatchesSearch(plain.Get()));
  EXPECT_TRUE(action.MatchesSearch(part.Get()));
  EXPECT_TRUE(action.MatchesSearch(typeTitle.Get()));
  EXPECT_FALSE(action.MatchesSearch(other.Get()));
}

TEST_F(HBaseActionTest, AnInactiveActionsListIconIsItsDisplayIconDimmed) {
  std::unique_ptr<HBaseAction> active(HBaseAction::CreateActionOfType(hkaAlert));
  TestAction inactive(mJournal, {});
  inactive.SetActiveForTest(false);
  const QImage display = ImageOf(inactive.GetDisplayIcon());
  ASSERT_FALSE(display.isNull());
  EXPECT_EQ(ImageOf(inactive.GetListIcon()), ImageOf(XIcon::DimmedCopy(inactive.GetDisplayIcon())));
  EXPECT_NE(ImageOf(inactive.GetListIcon()), display);
  EXPECT_EQ(ImageOf(active->GetListIcon()), ImageOf(XIcon(kSystemIconsCreator, MakeOSType("caut"))));
}

TEST_F(HBaseActionTest, EveryTypeHasAnIcon) {
  for (SInt32 type = 0; type < kActionTypeCount; ++type) EXPECT_TRUE(HBaseAction::GetIconForActionType(type).Defined()) << type;
  EXPECT_TRUE(LogLinesWith("Assertion Failed: false").empty());
  EXPECT_TRUE(LogLinesWith("Assertion Failed: result.Defined()").empty());
  EXPECT_TRUE(HBaseAction::GetIconForActionType(99).Defined());
  EXPECT_EQ(LogLinesWith("Assertion Failed: false").size(), 1u);
}

TEST_F(HBaseActionTest, ATypeWithoutATitleIsAnUnknownAction) {
  CFCS title(HBaseAction::GetTitleForActionType(77));
  EXPECT_EQ(XTestUTF8(title.Get()), "Unknown Action");
  EXPECT_EQ(LogLinesWith("Assertion Failed: false").size(), 1u);
  CFCS known(HBaseAction::GetTitleForActionType(hkaPressButton));
  EXPECT_EQ(XTestUTF8(known.Get()), "hkPressButtonItem");
}

}  // namespace
