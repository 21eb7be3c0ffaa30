// The global macro palette's five states on the test clock: opening when the pointer enters the
// tile, closing when it leaves, a pointer that moves during the animation, the list fitting its
// entries while open, and which frame is kept.
#include <gtest/gtest.h>

#include <QLoggingCategory>

#include "Defines/ZXPreferenceKeys.h"
#include "Macros/MMacro.h"
#include "Palette/MacroPaletteController.h"
#include "Palette/PaletteWindow.h"
#include "Palette/PaletteWindowPosition.h"
#include "Triggers/TTriggerFactory.h"
#include "XCAF/ZXPreferences.h"
#include "support/SimulatedKeyboardTestSupport.h"
#include "support/MacroDomainTestSupport.h"
#include "PaletteTestSupport.h"

using namespace qvpalette;

namespace {

class MacroPaletteTest : public SimulatedKeyboardTest {
 protected:
  void SetUp() override {
    SimulatedKeyboardTest::SetUp();
    QLoggingCategory::setFilterRules("default.warning=false");
    ZXPreferences::Remove(kPref_macroPalette_Location);
  }
  void TearDown() override {
    if (mPalette) mPalette->CloseWindow();
    Settle(0.01);
    mMacros.clear();
    QLoggingCategory::setFilterRules("");
    SimulatedKeyboardTest::TearDown();
  }
  void AddPaletteMacro(const std::string& inName) {
    mMacros.push_back(std::make_unique<MMacro>());
    mMacros.back()->SetName(CFCS(MakeText(inName)).Get());
    TBaseTrigger* trigger = TTriggerFactory(kTrigger_MacroPalette).CreateTrigger();
    mMacros.back()->AddTrigger(trigger);
    trigger->Register();
  }
  PaletteWindow& Window() { return *mPalette->panel(); }
  // The pointer goes to a window point (or away from the window) and the window sees it there.
  void PointerTo(const QPointF& inLocal) {
    const QPoint global = Window().pos() + inLocal.toPoint();
    mSim->Input().WarpPointer({global.x(), global.y()});
    Window().PointerAt(inLocal);
  }
  void PointerAway() {
    mSim->Input().WarpPointer({Window().x() + Window().width() + 300, Window().y() + Window().height() + 300});
    Window().PointerLeft();
  }
  void Open() {
    PointerTo(CentreOfPart(Window(), kPartBackground));
    Settle(MacroPaletteController::kAnimationDuration + 0.05);
    ASSERT_EQ(mPalette->GetState(), MacroPaletteController::kMPCStateList);
  }

  std::vector<std::unique_ptr<MMacro>> mMacros;
  MacroPaletteController* mPalette = nullptr;
};

TEST_F(MacroPaletteTest, TheTileOpensIntoItsListWhenThePointerEntersAndClosesWhenItLeaves) {
  AddPaletteMacro("Beta");
  AddPaletteMacro("Alpha");
  mPalette = MacroPaletteController::Create();
  ASSERT_TRUE(Window().isVisible());
  EXPECT_EQ(mPalette->GetState(), MacroPaletteController::kMPCStateIcon);
  EXPECT_EQ(Window().size(), QSize(52, 62));
  EXPECT_TRUE(Window().PartShown(kPartIcon));
  EXPECT_FALSE(Window().PartShown(kPartMatrix));
  EXPECT_DOUBLE_EQ(Window().Radius(), 3.0);

  PointerTo(CentreOfPart(Window(), kPartBackground));
  EXPECT_EQ(mPalette->GetState(), MacroPaletteController::kMPCStateToList);
  // The list's parts show before the movement starts.
  EXPECT_TRUE(Window().PartShown(kPartMatrix));
  Settle(0.11);
  EXPECT_GT(Window().height(), 62);
  Settle(0.15);
  EXPECT_EQ(mPalette->GetState(), MacroPaletteController::kMPCStateList);
  EXPECT_FALSE(Window().PartShown(kPartIcon));
  EXPECT_DOUBLE_EQ(Window().Radius(), PaletteWindow::kDefaultRadius);
  ASSERT_EQ(Window().Rows().size(), 2u);
  EXPECT_EQ(Window().Rows()[0].title, QStringLiteral("Alpha"));
  EXPECT_DOUBLE_EQ(Window().Part(kPartMatrix).frame.size.height, 2 * Window().CellSize().height);
  EXPECT_DOUBLE_EQ(Window().Part(kPartMatrix).scale.width, 1.0);

  PointerAway();
  EXPECT_EQ(mPalette->GetState(), MacroPaletteController::kMPCStateToIcon);
  Settle(0.3);
  EXPECT_EQ(mPalette->GetState(), MacroPaletteController::kMPCStateIcon);
  EXPECT_EQ(Window().size(), QSize(52, 62));
}

TEST_F(MacroPaletteTest, APointerThatLeavesDuringTheOpeningClosesTheListAsSoonAsItIsOpen) {
  AddPaletteMacro("A");
  mPalette = MacroPaletteController::Create();
  PointerTo(CentreOfPart(Window(), kPartBackground));
  Settle(0.1);
  PointerAway();  // not seen: nothing watches while the tile moves
  EXPECT_EQ(mPalette->GetState(), MacroPaletteController::kMPCStateToList);
  Settle(0.15);
  EXPECT_EQ(mPalette->GetState(), MacroPaletteController::kMPCStateToIcon);
  Settle(0.3);
  EXPECT_EQ(mPalette->GetState(), MacroPaletteController::kMPCStateIcon);
}

TEST_F(MacroPaletteTest, AListThatStaysOpenFitsChangedEntriesAndKeepsItsSizeOtherwise) {
  AddPaletteMacro("A");
  mPalette = MacroPaletteController::Create();
  Open();
  const QRect open = Window().geometry();
  for (int i = 0; i < 3; ++i) mPalette->adjustedMacrosForApp();
  EXPECT_EQ(Window().geometry(), open);
  AddPaletteMacro("B");
  mPalette->adjustedMacrosForApp();
  mPalette->adjustedMacrosForApp();
  EXPECT_EQ(Window().height(), open.height() + int(Window().CellSize().height));
  EXPECT_DOUBLE_EQ(Window().Part(kPartMatrix).frame.size.height, 2 * Window().CellSize().height);
  // The title bar stays whole at the top.
  const CGRect titleBar = Window().Part(kPartTitleBar).frame;
  EXPECT_DOUBLE_EQ(titleBar.origin.y + titleBar.size.height, Window().height());
  EXPECT_DOUBLE_EQ(titleBar.size.height, kFormTitleBarHeight);
}

TEST_F(MacroPaletteTest, OnlyTheTilesFrameIsKeptAndWithoutEntriesItIsNotShown) {
  mPalette = MacroPaletteController::Create();
  EXPECT_FALSE(Window().isVisible());
  AddPaletteMacro("A");
  mPalette->adjustedMacrosForApp();
  ASSERT_TRUE(Window().isVisible());

  Window().move(300, 200);
  mPalette->windowDidMove();
  CGRect stored{};
  ASSERT_TRUE(ReadWindowFrame(kPref_macroPalette_Location, stored));
  EXPECT_DOUBLE_EQ(stored.size.width, 52);
  Open();
  Window().move(100, 100);
  mPalette->windowDidMove();
  ASSERT_TRUE(ReadWindowFrame(kPref_macroPalette_Location, stored));
  EXPECT_DOUBLE_EQ(stored.size.width, 52);
  EXPECT_DOUBLE_EQ(stored.origin.x, 300);
}

}  // namespace
