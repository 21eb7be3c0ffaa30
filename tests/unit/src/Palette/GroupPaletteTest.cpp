// The palette of a macro group on the real palette window: its entries, clicks that run them or
// not, its size and its position kept per group, and the two ways it ends.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QLoggingCategory>

#include "Macros/MMacro.h"
#include "Macros/MMacroDomain.h"
#include "Palette/GroupPaletteController.h"
#include "Palette/PaletteWindow.h"
#include "Palette/PaletteWindowPosition.h"
#include "XCAF/ZXPreferences.h"
#include "support/EventLoopWaits.h"
#include "support/MacroDomainTestSupport.h"
#include "PaletteTestSupport.h"

using namespace qvpalette;

namespace {

class GroupPaletteTest : public MacroDomainTest {
 protected:
  void SetUp() override {
    MacroDomainTest::SetUp();
    QLoggingCategory::setFilterRules("default.warning=false");
    GroupPaletteController::RegisterAsGroupPalettes();
    mDomain = std::make_unique<MMacroDomain>();
  }
  void TearDown() override {
    mDomain.reset();
    Turn(0.01);  // palettes closed by their groups go
    QLoggingCategory::setFilterRules("");
    MacroDomainTest::TearDown();
  }
  // A group whose palette always shows, with macros of these names.
  MMacroGroup* NewGroup(const std::string& inName, const std::vector<std::string>& inMacros) {
    auto* group = new MMacroGroup;
    group->SetName(CFCS(MakeText(inName)).Get());
    group->SetActivate(kMacroGroupActivatePaletteAlways);
    mDomain->AddGroup(group);
    for (const std::string& name : inMacros) {
      auto* macro = new MMacro;
      macro->SetName(CFCS(MakeText(name)).Get());
      group->AddMacro(macro);
    }
    group->ResyncGroup();
    return group;
  }
  static GroupPaletteController* PaletteOf(MMacroGroup* inGroup) {
    return static_cast<GroupPaletteController*>(inGroup->GetPalette());
  }
  void Click(PaletteWindow& inWindow, const QPointF& inAt, Qt::KeyboardModifiers inModifiers = Qt::NoModifier) {
    inWindow.PressAt(inAt, inModifiers);
    inWindow.ReleaseAt(inAt, inModifiers);
    Turn(0.05);
  }
  size_t Runs(const std::string& inName) { return LogLinesWith(inName + " \u2014 from the group's palette").size(); }

  std::unique_ptr<MMacroDomain> mDomain;
};

TEST_F(GroupPaletteTest, ListsTheGroupsMacrosByNameWithoutPrefixesAndAClickRunsTheOneClicked) {
  MMacroGroup* group = NewGroup("Tools", {"alpha", "02)Zeta", "01)Beta"});
  group->RegisterMacroTriggers();
  GroupPaletteController* palette = PaletteOf(group);
  ASSERT_NE(palette, nullptr);
  PaletteWindow& window = *palette->panel();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Tools"));
  ASSERT_EQ(window.Rows().size(), 3u);
  EXPECT_EQ(window.Rows()[0].title, QStringLiteral("Beta"));
  EXPECT_EQ(window.Rows()[1].title, QStringLiteral("Zeta"));
  EXPECT_EQ(window.Rows()[2].title, QStringLiteral("alpha"));
  // A tool window the window manager neither focuses nor places.
  EXPECT_TRUE(window.windowFlags() & Qt::WindowDoesNotAcceptFocus);
  EXPECT_TRUE(window.windowFlags() & Qt::X11BypassWindowManagerHint);

  Click(window, CentreOfRow(window, 1));
  EXPECT_EQ(Runs("02)Zeta"), 1u);
  EXPECT_EQ(Runs("01)Beta") + Runs("alpha"), 0u);
}

TEST_F(GroupPaletteTest, AnEntryRunsOnlyWhenThePressIsReleasedOverIt) {
  MMacroGroup* group = NewGroup("G", {"A", "B"});
  group->RegisterMacroTriggers();
  PaletteWindow& window = *PaletteOf(group)->panel();
  const QPointF onA = CentreOfRow(window, 0), onB = CentreOfRow(window, 1);
  window.PressAt(onA, Qt::NoModifier);
  EXPECT_TRUE(window.RowHighlighted());
  window.DragTo(onB);
  EXPECT_FALSE(window.RowHighlighted());
  window.DragTo(onA);
  EXPECT_TRUE(window.RowHighlighted());
  window.DragTo(onB);
  window.ReleaseAt(onB, Qt::NoModifier);
  Turn(0.05);
  EXPECT_EQ(Runs("A") + Runs("B"), 0u);
  EXPECT_FALSE(window.RowHighlighted());
}

TEST_F(GroupPaletteTest, WithOptionHeldAClickShowsTheMacroInTheEditorInsteadOfRunningIt) {
  if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus";
  MMacroGroup* group = NewGroup("G", {"A"});
  group->RegisterMacroTriggers();
  PaletteWindow& window = *PaletteOf(group)->panel();
  Click(window, CentreOfRow(window, 0), Qt::AltModifier);
  EXPECT_EQ(Runs("A"), 0u);
  // No editor runs in the tests: the request fails, and says so.
  for (int i = 0; i < 100 && LogLinesWith("EditMacro").empty(); ++i) PumpFor(20);
  EXPECT_EQ(LogLinesWith("the editor did not answer").size(), 1u);
}

TEST_F(GroupPaletteTest, TheWindowFitsItsEntriesAndTitleKeepingItsTopEdge) {
  MMacroGroup* few = NewGroup("G", {"A"});
  MMacroGroup* many = NewGroup("A group with a rather long title", {"A", "B", "C", "D", "E"});
  few->RegisterMacroTriggers();
  many->RegisterMacroTriggers();
  PaletteWindow& small = *PaletteOf(few)->panel();
  PaletteWindow& large = *PaletteOf(many)->panel();
  EXPECT_DOUBLE_EQ(small.Part(kPartMatrix).frame.size.height, small.CellSize().height);
  EXPECT_DOUBLE_EQ(large.Part(kPartMatrix).frame.size.height, 5 * large.CellSize().height);
  EXPECT_EQ(large.height() - small.height(), int(4 * small.CellSize().height));
  EXPECT_GT(large.width(), small.width());
  EXPECT_GE(large.Part(kPartTitle).frame.size.width, PaletteOf(many)->GetDesiredTitleWidth() - 1);
}

TEST_F(GroupPaletteTest, EachGroupKeepsItsOwnPositionAndAMoveIsSaved) {
  MMacroGroup* first = NewGroup("One", {"A"});
  MMacroGroup* second = NewGroup("Two", {"B"});
  first->RegisterMacroTriggers();
  second->RegisterMacroTriggers();
  PaletteWindow& window = *PaletteOf(first)->panel();
  const QPointF grip = CentreOfPart(window, kPartTitleBar);
  window.move(200, 150);
  window.PressAt(grip, Qt::NoModifier);
  window.DragTo(grip + QPointF(40, 30));
  window.ReleaseAt(grip + QPointF(40, 30), Qt::NoModifier);
  EXPECT_EQ(window.pos(), QPoint(240, 180));

  CFCS uid(first->GetUID()), otherUID(second->GetUID());
  WindowPositionPrefID key(uid.Get()), otherKey(otherUID.Get());
  CGRect stored{};
  ASSERT_TRUE(ReadWindowFrame(key, stored));
  EXPECT_DOUBLE_EQ(stored.origin.x, 240);
  EXPECT_FALSE(ReadWindowFrame(otherKey, stored));

  // A palette opened again comes back where it was.
  first->UnregisterMacroTriggers();
  Turn(0.01);
  first->RegisterMacroTriggers();
  EXPECT_EQ(PaletteOf(first)->panel()->pos(), QPoint(240, 180));
}

TEST_F(GroupPaletteTest, TheCloseButtonTellsTheGroupOnceAndAGroupWithNothingToListShowsNoWindow) {
  MMacroGroup* group = NewGroup("G", {"A"});
  group->RegisterMacroTriggers();
  PaletteWindow& window = *PaletteOf(group)->panel();
  Click(window, CentreOfPart(window, kPartClose));
  EXPECT_EQ(group->GetPalette(), nullptr);

  MMacroGroup* empty = NewGroup("Empty", {});
  empty->RegisterMacroTriggers();
  ASSERT_NE(PaletteOf(empty), nullptr);
  EXPECT_FALSE(PaletteOf(empty)->panel()->isVisible());
}

}  // namespace
