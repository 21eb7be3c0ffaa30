// The chooser of macros that share a hot key, on the simulated desktop: its digit keys on a us
// and an AZERTY layout, Escape, the hot keys it takes while open, and a digit whose closing
// key press comes before its hot key.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>

#include "CFMethods/CFContainer.h"
#include "Macros/MMacro.h"
#include "Palette/DuplicateMacroPaletteController.h"
#include "Palette/DuplicateMacroPaletteHotKey.h"
#include "Palette/PaletteWindow.h"
#include "desktop/sim/SimKeymaps.h"
#include "support/HotKeyTestSupport.h"
#include "support/MacroDomainTestSupport.h"

namespace {

constexpr UInt16 kKey2 = 19, kKey9 = 25, kEscape = 53, kKeyK = 40;
constexpr UInt32 kControlOption = controlKey | optionKey;

// The top row as an AZERTY keyboard has it: the digits are on the shifted level.
// The desktop keeps the keymap it is given, so it lives for the whole run.
const qvdesktop::sim::SimKeymap& AzertyKeymap() {
  static qvdesktop::sim::SimKeymap keymap = qvdesktop::sim::UsKeymap();
  keymap.layout = {"fr", "French"};
  const std::pair<UInt16, std::pair<char32_t, char32_t>> row[] = {
      {18, {U'&', U'1'}}, {19, {U'\u00e9', U'2'}}, {20, {U'"', U'3'}},  {21, {U'\'', U'4'}}, {23, {U'(', U'5'}},
      {22, {U'-', U'6'}}, {26, {U'\u00e8', U'7'}}, {28, {U'_', U'8'}}, {25, {U'\u00e7', U'9'}}, {29, {U'\u00e0', U'0'}},
  };
  for (const auto& [key, characters] : row) keymap.keys[key] = {characters.first, characters.second, 0, 0};
  keymap.layout = {"fr", "French"};
  return keymap;
}

class DuplicateMacroChooserTest : public HotKeyTest {
 protected:
  void SetUp() override {
    HotKeyTest::SetUp();
    QLoggingCategory::setFilterRules("default.warning=false");
  }
  void TearDown() override {
    if (DuplicateMacroPaletteController* open = DuplicateMacroPaletteController::OpenChooser()) open->CloseWindow();
    Settle(0.2);
    mMacros.clear();
    QLoggingCategory::setFilterRules("");
    HotKeyTest::TearDown();
  }
  DuplicateMacroPaletteController* Offer(const std::vector<std::string>& inNames) {
    std::vector<const MMacro*> offered;
    for (const std::string& name : inNames) {
      mMacros.push_back(std::make_unique<MMacro>());
      mMacros.back()->SetName(CFCS(MakeText(name)).Get());
      offered.push_back(mMacros.back().get());
    }
    return DuplicateMacroPaletteController::CreateWithMacros(offered, CFSTR("\u2303+\u2325 K"));
  }
  size_t Runs(const std::string& inName) {
    return LogLinesWith(inName + " \u2014 from the chooser of macros sharing a hot key").size();
  }
  size_t AllRuns() { return LogLinesWith("from the chooser of macros sharing a hot key").size(); }

  std::vector<std::unique_ptr<MMacro>> mMacros;
};

TEST_F(DuplicateMacroChooserTest, ADigitRunsThatPlaceOfTheSortedListAMomentLaterAndCloses) {
  DuplicateMacroPaletteController* chooser = Offer({"cherry", "apple", "banana"});
  ASSERT_EQ(DuplicateMacroPaletteController::OpenChooser(), chooser);
  ASSERT_TRUE(chooser->panel()->isVisible());
  EXPECT_EQ(chooser->panel()->Rows()[1].title, QStringLiteral("banana"));
  // Centred on the screen.
  EXPECT_EQ(chooser->panel()->geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());

  mSim->Input().TypeKey(kKey2, 0);
  Settle(0.05);
  EXPECT_EQ(AllRuns(), 0u);  // the choice shows first
  EXPECT_EQ(chooser->panel()->SelectedRow(), 1);
  Settle(0.1);
  EXPECT_EQ(Runs("banana"), 1u);
  EXPECT_EQ(AllRuns(), 1u);
  EXPECT_EQ(DuplicateMacroPaletteController::OpenChooser(), nullptr);
}

TEST_F(DuplicateMacroChooserTest, EscapeClosesItWithoutRunningAnything) {
  Offer({"a", "b"});
  mSim->Input().TypeKey(kEscape, 0);
  Settle(0.3);
  EXPECT_EQ(DuplicateMacroPaletteController::OpenChooser(), nullptr);
  EXPECT_EQ(AllRuns(), 0u);
}

TEST_F(DuplicateMacroChooserTest, OnAnAzertyLayoutTheShiftedAndTheUnshiftedDigitKeyBothCount) {
  UseLayout(AzertyKeymap());
  for (UInt32 modifiers : {UInt32(shiftKey), UInt32(0)}) {
    SCOPED_TRACE(modifiers);
    const size_t before = Runs("b");
    DuplicateMacroPaletteController* chooser = Offer({"a", "b"});
    ASSERT_NE(chooser->HotKeys(), nullptr);
    EXPECT_EQ(chooser->HotKeys()->IDForKey(kKey2, shiftKey), 2);
    EXPECT_EQ(chooser->HotKeys()->IDForKey(kKey2, 0), 2);
    mSim->Input().TypeKey(kKey2, modifiers);
    Settle(0.2);
    EXPECT_EQ(Runs("b"), before + 1);
  }
}

TEST_F(DuplicateMacroChooserTest, TenMacrosAreListedButOnlyTheFirstNineGetDigits) {
  std::vector<std::string> names;
  for (char c = 'a'; c <= 'j'; ++c) names.push_back(std::string(1, c));
  DuplicateMacroPaletteController* chooser = Offer(names);
  EXPECT_EQ(chooser->Count(), 10);
  std::set<UInt32> ids;
  for (const auto& key : chooser->HotKeys()->Keys()) ids.insert(key.id);
  EXPECT_EQ(ids, (std::set<UInt32>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  mSim->Input().TypeKey(kKey9, 0);
  Settle(0.2);
  EXPECT_EQ(Runs("i"), 1u);
}

TEST_F(DuplicateMacroChooserTest, WhileOpenItTakesEveryOtherHotKeyOfTheEngine) {
  AddHotKey(kKeyK, kControlOption, THotKeyTrigger::Pressed, "other");
  Offer({"a", "b"});
  mSim->Input().TypeKey(kKeyK, kControlOption);
  Settle(0.2);
  EXPECT_TRUE(mJournal->What().empty());
  // Any key press closes it, and the hot key works again.
  EXPECT_EQ(DuplicateMacroPaletteController::OpenChooser(), nullptr);
  mSim->Input().TypeKey(kKeyK, kControlOption);
  Settle(0.05);
  EXPECT_EQ(mJournal->What(), std::vector<std::string>{"other"});
}

TEST_F(DuplicateMacroChooserTest, ADigitCountsWhenTheKeyPressThatClosesTheChooserComesBeforeItsHotKey) {
  Offer({"a", "b"});
  // The key monitor's report of the press, alone: the deactivation closes the chooser and drops
  // its hot keys before any hot-key press arrives.
  EventRef event = nullptr;
  CreateEvent(nullptr, kEventClassKeyboard, kEventRawKeyDown, 0, 0, &event);
  const UInt32 keyCode = kKey2, modifiers = 0;
  SetEventParameter(event, kEventParamKeyCode, typeUInt32, sizeof keyCode, &keyCode);
  SetEventParameter(event, kEventParamKeyModifiers, typeUInt32, sizeof modifiers, &modifiers);
  SendEventToEventTarget(event, GetEventMonitorTarget());
  ReleaseEvent(event);
  Settle(0.01);
  EXPECT_EQ(DuplicateMacroPaletteController::OpenChooser(), nullptr);
  Settle(0.2);
  EXPECT_EQ(Runs("b"), 1u);
  EXPECT_EQ(AllRuns(), 1u);
}

TEST_F(DuplicateMacroChooserTest, ANewChooserClosesTheOpenOne) {
  DuplicateMacroPaletteController* first = Offer({"a", "b"});
  PaletteWindow* firstWindow = first->panel();
  DuplicateMacroPaletteController* second = Offer({"c", "d"});
  EXPECT_FALSE(firstWindow->isVisible());
  EXPECT_EQ(DuplicateMacroPaletteController::OpenChooser(), second);
}

}  // namespace
