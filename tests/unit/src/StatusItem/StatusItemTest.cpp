// The status item: its icon's swing on the test clock, the menu's macro part for each display
// type, and the menu rebuilt from the status-menu triggers at each opening.
#include <gtest/gtest.h>

#include <QAction>
#include <QLoggingCategory>
#include <QMenu>

#include "Defines/ZXPreferenceKeys.h"
#include "Macros/MMacro.h"
#include "Macros/MMacroDomain.h"
#include "StatusItem/StatusItemController.h"
#include "StatusItem/StatusItemIconRotation.h"
#include "StatusItem/StatusMenuApplications.h"
#include "StatusItem/StatusMenuModel.h"
#include "Triggers/TTriggerFactory.h"
#include "XCAF/ZXPreferences.h"
#include "support/MacroDomainTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

class StatusItemTest : public MacroDomainTest {
 protected:
  void SetUp() override {
    MacroDomainTest::SetUp();
    QLoggingCategory::setFilterRules("default.warning=false");
    // An item an earlier test of the same program left behind starts nothing here.
    DestroyStatusItemController();
  }
  void TearDown() override {
    DestroyStatusItemController();
    QLoggingCategory::setFilterRules("");
    MacroDomainTest::TearDown();
  }
  // The images shown at each of the next ticks.
  std::vector<int> Ticks(StatusItemController& inController, int inCount) {
    std::vector<int> shown;
    for (int i = 0; i < inCount; ++i) {
      mClock->Advance(StatusItemController::kRotationInterval);
      shown.push_back(inController.CurrentIcon());
    }
    return shown;
  }
};

TEST_F(StatusItemTest, TheIconSwingsThroughItsFourImagesAndComesBackAtTheTickAfterTheStop) {
  CreateStatusItemController();
  StatusItemController& controller = *StatusItemController::Shared();
  EXPECT_EQ(controller.CurrentIcon(), 0);
  StartStatusItemIconRotation();
  EXPECT_EQ(controller.CurrentIcon(), 1);  // at once
  EXPECT_EQ(Ticks(controller, 12), (std::vector<int>{2, 3, 4, 3, 2, 1, 2, 3, 4, 3, 2, 1}));
  StopStatusItemIconRotation();
  EXPECT_EQ(controller.CurrentIcon(), 1);
  EXPECT_EQ(Ticks(controller, 1), std::vector<int>{0});
  EXPECT_FALSE(controller.IsRotating());
}

TEST_F(StatusItemTest, AShortRunKeepsTheFirstImageUntilTheNextTick) {
  CreateStatusItemController();
  StatusItemController& controller = *StatusItemController::Shared();
  StartStatusItemIconRotation();
  mClock->Advance(0.2);
  StopStatusItemIconRotation();
  EXPECT_EQ(controller.CurrentIcon(), 1);
  mClock->Advance(0.41);
  EXPECT_EQ(controller.CurrentIcon(), 0);
  // Starting again clears the stop.
  StartStatusItemIconRotation();
  EXPECT_EQ(Ticks(controller, 2), (std::vector<int>{2, 3}));
}

TEST_F(StatusItemTest, WithoutAnItemTheRotationDoesNothingAndDestroyingOneStopsItsTimer) {
  StartStatusItemIconRotation();
  StopStatusItemIconRotation();
  EXPECT_EQ(StatusItemController::Shared(), nullptr);
  CreateStatusItemController();
  StartStatusItemIconRotation();
  const size_t timers = mClock->ScheduledTimerCount();
  DestroyStatusItemController();
  EXPECT_EQ(StatusItemController::Shared(), nullptr);
  EXPECT_EQ(mClock->ScheduledTimerCount(), timers - 1);
  mClock->Advance(2);
}

// The items as text: "H name" for a heading, "G name" for a group with its entries after it
// indented, "name #tag" for an entry.
Strings Describe(const std::vector<StatusMenuItem>& inItems, const std::string& inIndent = "") {
  Strings lines;
  for (const StatusMenuItem& item : inItems) {
    const std::string title = item.title.toStdString();
    switch (item.kind) {
      case StatusMenuItem::Kind::Heading: lines.push_back(inIndent + "H " + title); break;
      case StatusMenuItem::Kind::Group: {
        lines.push_back(inIndent + "G " + title);
        for (const std::string& line : Describe(item.submenu, inIndent + "  ")) lines.push_back(line);
        break;
      }
      case StatusMenuItem::Kind::Entry:
        lines.push_back(inIndent + std::string(size_t(item.indentation) * 2, '.') + title + " #" +
                        std::to_string(item.tag));
        break;
    }
  }
  return lines;
}

TEST(StatusMenuModel, EachDisplayTypeListsTheEntriesInItsOrderWithTheirPlacesAsTags) {
  const std::vector<StatusMenuEntry> entries = {
      {"zebra", "02)Work", 1, ""}, {"apple", "02)Work", 2, ""}, {"02)Mail", "01)Home", 3, ""}, {"10 b", "01)Home", 4, ""},
      {"9 b", "01)Home", 5, ""},
  };
  const struct {
    StatusMenuDisplayType type;
    Strings expected;
  } cases[] = {
      {kStatusMenuDisplayType_Flat, {"Mail #0", "9 b #1", "10 b #2", "apple #3", "zebra #4"}},
      {kStatusMenuDisplayType_GroupHeadings,
       {"H Home", "..Mail #0", "..9 b #1", "..10 b #2", "H Work", "..apple #3", "..zebra #4"}},
      {kStatusMenuDisplayType_GroupSubmenus,
       {"G Home", "  Mail #0", "  9 b #1", "  10 b #2", "G Work", "  apple #3", "  zebra #4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.type));
    std::vector<StatusMenuEntry> sorted = entries;
    SortStatusMenuEntries(sorted, c.type);
    EXPECT_EQ(Describe(BuildStatusMenuItems(sorted, c.type)), c.expected);
  }
  EXPECT_TRUE(BuildStatusMenuItems({}, kStatusMenuDisplayType_GroupHeadings).empty());
}

TEST(StatusMenuModel, StoredDisplayTypesOutsideTheThreeCountAsGroupHeadings) {
  const std::pair<int, StatusMenuDisplayType> cases[] = {
      {0, kStatusMenuDisplayType_Flat},          {1, kStatusMenuDisplayType_GroupHeadings},
      {2, kStatusMenuDisplayType_GroupSubmenus}, {3, kStatusMenuDisplayType_GroupHeadings},
      {-1, kStatusMenuDisplayType_GroupHeadings}, {1000, kStatusMenuDisplayType_GroupHeadings},
  };
  for (const auto& [stored, expected] : cases) EXPECT_EQ(ClampStatusMenuDisplayType(stored), expected) << stored;
}

class StatusMenuTest : public StatusItemTest {
 protected:
  void SetUp() override {
    StatusItemTest::SetUp();
    mDomain = std::make_unique<MMacroDomain>();
    // The application section has a test of its own.
    ZXPreferences::SetBool(kPref_StatusMenuIncludeApplications, false);
    CreateStatusItemController();
  }
  void TearDown() override {
    DestroyStatusItemController();
    mDomain.reset();
    StatusItemTest::TearDown();
  }
  // A macro in the named group with a registered status-menu trigger.
  void AddMenuMacro(const std::string& inGroup, const std::string& inName) {
    MMacroGroup*& group = mGroups[inGroup];
    if (!group) {
      group = new MMacroGroup;
      group->SetName(CFCS(MakeText(inGroup)).Get());
      mDomain->AddGroup(group);
    }
    auto* macro = new MMacro;
    macro->SetName(CFCS(MakeText(inName)).Get());
    TBaseTrigger* trigger = TTriggerFactory(kTrigger_StatusMenu).CreateTrigger();
    macro->AddTrigger(trigger);
    group->AddMacro(macro);
    trigger->Register();
  }
  // The visible items of a menu, "-" for a separator, submenus' items indented.
  static Strings Shown(QMenu& inMenu, const std::string& inIndent = "") {
    Strings lines;
    for (QAction* action : inMenu.actions()) {
      if (!action->isVisible()) continue;
      lines.push_back(inIndent + (action->isSeparator() ? std::string("-") : action->text().toStdString()));
      if (QMenu* submenu = action->menu())
        for (const std::string& line : Shown(*submenu, inIndent + "  ")) lines.push_back(line);
    }
    return lines;
  }
  QAction* Entry(QMenu& inMenu, const std::string& inTitle) {
    for (QAction* action : inMenu.actions()) {
      if (action->text().trimmed().toStdString() == inTitle) return action;
      if (QMenu* submenu = action->menu())
        if (QAction* found = Entry(*submenu, inTitle)) return found;
    }
    return nullptr;
  }

  std::unique_ptr<MMacroDomain> mDomain;
  std::map<std::string, MMacroGroup*> mGroups;
};

TEST_F(StatusMenuTest, EachOpeningListsTheMenuMacrosAndChoosingOneRunsItsMacro) {
  AddMenuMacro("Work", "Report");
  AddMenuMacro("Home", "01)Lights");
  AddMenuMacro("Home", "Music");
  ZXPreferences::SetInt(kPref_StatusMenuDisplayType, 2);
  StatusItemController& controller = *StatusItemController::Shared();
  controller.mainMenuNeedsUpdate();
  QMenu& menu = *controller.StatusMenu();
  EXPECT_EQ(Shown(menu), (Strings{"Quorvane Engine is running", "Home", "  Lights", "  Music", "Work", "  Report", "-",
                                  "Open Quorvane\u2026", "-", "Quit Quorvane Engine"}));

  QAction* music = Entry(menu, "Music");
  ASSERT_NE(music, nullptr);
  music->trigger();
  Turn(0.05);
  EXPECT_EQ(LogLinesWith("Music \u2014").size(), 1u);
  EXPECT_TRUE(LogLinesWith("Report \u2014").empty());

  // Opened again in another form, with nothing left over from the last opening.
  ZXPreferences::SetInt(kPref_StatusMenuDisplayType, 1);
  controller.mainMenuNeedsUpdate();
  EXPECT_EQ(Shown(menu), (Strings{"Quorvane Engine is running", "Home", "    Lights", "    Music", "Work", "    Report",
                                  "-", "Open Quorvane\u2026", "-", "Quit Quorvane Engine"}));
}

TEST_F(StatusMenuTest, WithoutMenuMacrosThereAreNoEntriesAndNoEndSeparator) {
  StatusItemController& controller = *StatusItemController::Shared();
  controller.mainMenuNeedsUpdate();
  EXPECT_TRUE(controller.Entries().empty());
  EXPECT_EQ(Shown(*controller.StatusMenu()),
            (Strings{"Quorvane Engine is running", "Open Quorvane\u2026", "-", "Quit Quorvane Engine"}));
}

TEST_F(StatusMenuTest, TheApplicationSectionListsRunningApplicationsAndGoesWhenTurnedOff) {
  using namespace StatusMenuApplications;
  StatusItemController& controller = *StatusItemController::Shared();
  QMenu& menu = *controller.StatusMenu();
  ZXPreferences::SetBool(kPref_StatusMenuIncludeApplications, true);
  controller.mainMenuNeedsUpdate();
  QAction* running = controller.ItemWithTag(kTagRunning);
  ASSERT_NE(running, nullptr);
  EXPECT_TRUE(running->isVisible());
  FillMenuWithTag(menu, kTagRunning, 4);
  FillMenuWithTag(menu, kTagRunning, 4);  // filled again, not twice
  EXPECT_EQ(Shown(*running->menu()), Strings{"Editor App"});  // the display name of its entry
  // With nothing recent, clearing is not offered.
  FillMenuWithTag(menu, kTagRecent, 8);
  QAction* clear = controller.ItemWithTag(kTagRecent)->menu()->actions().back();
  EXPECT_EQ(clear->text().toStdString(), "Clear Recent Applications");
  EXPECT_FALSE(clear->isEnabled());

  ZXPreferences::SetBool(kPref_StatusMenuIncludeApplications, false);
  controller.mainMenuNeedsUpdate();
  for (int tag : {kTagSectionStart, kTagRecent, kTagRunning, kTagApplications, kTagUtilities, kTagSectionEnd})
    EXPECT_FALSE(controller.ItemWithTag(tag)->isVisible()) << tag;
}

}  // namespace
