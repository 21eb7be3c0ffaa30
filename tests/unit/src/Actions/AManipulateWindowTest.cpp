// The window action on the simulated desktop: its dictionary form, the window requests each
// kind makes on the front application's windows, the display it centres on, and the merging
// of recorded moves and resizes.
#include <gmock/gmock.h>

#include <memory>

#include "Actions/AManipulateWindow.h"
#include "CFMethods/CFContainer.h"
#include "desktop/sim/SimLog.h"
#include "support/EngineTestSupport.h"
#include "support/SimApplicationsTestSupport.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using qvdesktop::Point;
using qvdesktop::Rect;
using qvdesktop::Size;
using qvdesktop::sim::SimLogEntry;

class AManipulateWindowTest : public SimApplicationsTest {
 protected:
  void SetUp() override {
    SimApplicationsTest::SetUp();
    InstallApplication("Editor");
    XRunningApplicationsList::Start();
    mSim->ScreenSetup().SetScreens({{"left", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, true},
                                    {"right", {1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}, false}});
  }

  // A program whose windows have these titles and frames; the first is active.
  std::vector<qvdesktop::WindowId> StartWindows(std::vector<std::pair<std::string, Rect>> inWindows) {
    const qvdesktop::ProcessIdentity process = mSim->Processes().Start({.executable = "/usr/bin/Editor"});
    std::vector<qvdesktop::WindowId> windows;
    for (const auto& [title, frame] : inWindows)
      windows.push_back(mSim->Windows().OpenWindow(
          process, {.title = title, .instanceName = "editor", .className = "Editor", .frame = frame}));
    Settle();
    mSim->Windows().UserActivates(windows.front());
    Settle();
    mSim->Log().Clear();
    return windows;
  }
  std::unique_ptr<AManipulateWindow> Make(SInt32 inAction, SInt32 inH = 0, SInt32 inV = 0,
                                          SInt32 inTargeting = AManipulateWindow::kFrontWindow, CFStringRef inName = NULL) {
    auto action = std::make_unique<AManipulateWindow>();
    action->SetAction(inAction);
    action->SetHorizontalAndVertical(inH, inV);
    action->SetTargeting(inTargeting, inName);
    return action;
  }
  std::vector<std::string> Requests() {
    Settle();
    return mSim->Log().Descriptions();
  }
  Rect FrameOf(qvdesktop::WindowId inWindow) { return mSim->GetWindowList().Frame(inWindow).value_or(Rect{}); }
};

TEST_F(AManipulateWindowTest, EachKindChangesTheFrontWindowAsItSays) {
  const struct {
    const char* what;
    SInt32 action, h, v;
    Rect start, expected;
  } cases[] = {
      {"resize by percent", AManipulateWindow::kResizeWindowByPercent, 50, 50, {100, 100, 800, 600}, {100, 100, 400, 300}},
      {"the default percentages", AManipulateWindow::kResizeWindowByPercent, 125, 125, {100, 100, 800, 600}, {100, 100, 1000, 750}},
      {"resize by pixels", AManipulateWindow::kResizeWindowBy, 20, -100, {100, 100, 800, 600}, {100, 100, 820, 500}},
      {"resize to", AManipulateWindow::kResizeWindowTo, 300, 200, {100, 100, 800, 600}, {100, 100, 300, 200}},
      {"move by", AManipulateWindow::kMoveWindowBy, 10, -5, {100, 100, 800, 600}, {110, 95, 800, 600}},
      {"move to", AManipulateWindow::kMoveWindowTo, 0, 40, {100, 100, 800, 600}, {0, 40, 800, 600}},
      {"centre on the main display", AManipulateWindow::kCenterWindow, 0, 0, {100, 100, 800, 600}, {560, 240, 800, 600}},
      {"centre on the display it overlaps most", AManipulateWindow::kCenterWindow, 0, 0, {1800, 100, 640, 480},
       {1920 + 320, 272, 640, 480}},
      {"centre a window off every display on the main one", AManipulateWindow::kCenterWindow, 0, 0, {5000, 3000, 800, 600},
       {560, 240, 800, 600}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const qvdesktop::WindowId window = StartWindows({{"doc", c.start}}).front();
    EXPECT_EQ(Make(c.action, c.h, c.v)->DoAction(), 5.0f);
    Settle();
    EXPECT_EQ(FrameOf(window), c.expected);
    mSim->Processes().Exit(mSim->GetWindowList().Window(window)->process);
    Settle();
  }
}

TEST_F(AManipulateWindowTest, MinimiseTogglesAndCloseZoomAndSelectAreAskedOfTheWindowManager) {
  const std::vector<qvdesktop::WindowId> windows = StartWindows({{"one", {0, 0, 400, 300}}, {"two", {50, 50, 400, 300}}});
  auto minimize = Make(AManipulateWindow::kMinimizeWindow, 0, 0, AManipulateWindow::kNamedWindow, CFSTR("two"));
  EXPECT_EQ(minimize->DoAction(), 10.0f);
  Settle();
  EXPECT_TRUE(mSim->GetWindowList().Window(windows[1])->state.minimized);
  EXPECT_EQ(minimize->DoAction(), 10.0f);
  Settle();
  EXPECT_FALSE(mSim->GetWindowList().Window(windows[1])->state.minimized);

  mSim->Log().Clear();
  Make(AManipulateWindow::kZoomWindow)->DoAction();
  Make(AManipulateWindow::kSelectWindow, 0, 0, AManipulateWindow::kWindowNameContaining, CFSTR("tw"))->DoAction();
  Settle();
  const auto& log = mSim->Log().Entries();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0].kind, SimLogEntry::Kind::ToggleMaximized);
  EXPECT_EQ(log[0].window, windows[0]);
  EXPECT_EQ(log[1].kind, SimLogEntry::Kind::Activate);
  EXPECT_EQ(log[1].window, windows[1]);
}

TEST_F(AManipulateWindowTest, NamedTargetsActOnEveryMatchingTitleAndOnlyInTheSameCase) {
  const std::vector<qvdesktop::WindowId> windows =
      StartWindows({{"Notes", {0, 0, 400, 300}}, {"notes", {0, 0, 400, 300}}, {"Notes", {0, 0, 400, 300}}, {"", {0, 0, 10, 10}}});
  EXPECT_EQ(Make(AManipulateWindow::kCloseWindow, 0, 0, AManipulateWindow::kNamedWindow, CFSTR("Notes"))->DoAction(), 10.0f);
  Settle();
  std::vector<qvdesktop::WindowId> closed;
  for (const SimLogEntry& entry : mSim->Log().Entries())
    if (entry.kind == SimLogEntry::Kind::Close) closed.push_back(entry.window);
  EXPECT_THAT(closed, ElementsAre(windows[0], windows[2]));

  mSim->Log().Clear();
  EXPECT_EQ(Make(AManipulateWindow::kCloseWindow, 0, 0, AManipulateWindow::kNamedWindow, CFSTR("NOTES"))->DoAction(), 0.0f);
  EXPECT_EQ(Make(AManipulateWindow::kMoveWindowTo, 0, 0, AManipulateWindow::kWindowNameContaining, CFSTR("xyz"))->DoAction(), 0.0f);
  EXPECT_THAT(Requests(), IsEmpty());
}

TEST_F(AManipulateWindowTest, WithoutAFrontApplicationNothingIsAskedAndNoSecondsAreSaved) {
  EXPECT_EQ(Make(AManipulateWindow::kMoveWindowTo, 1, 1)->DoAction(), 0.0f);
  EXPECT_THAT(Requests(), IsEmpty());
}

TEST_F(AManipulateWindowTest, RecordedMovesAndResizesOfTheFrontWindowMerge) {
  const struct {
    const char* what;
    SInt32 first, fh, fv, next, nh, nv;
    SInt32 targeting;
    bool merges;
    SInt32 action, h, v;
  } cases[] = {
      {"move to, then by", AManipulateWindow::kMoveWindowTo, 100, 100, AManipulateWindow::kMoveWindowBy, 10, -5, 0, true,
       AManipulateWindow::kMoveWindowTo, 110, 95},
      {"move by, then to", AManipulateWindow::kMoveWindowBy, 3, 3, AManipulateWindow::kMoveWindowTo, 7, 8, 0, true,
       AManipulateWindow::kMoveWindowTo, 7, 8},
      {"resize by, then by", AManipulateWindow::kResizeWindowBy, 3, 4, AManipulateWindow::kResizeWindowBy, 5, 6, 0, true,
       AManipulateWindow::kResizeWindowBy, 8, 10},
      {"resize to, then to", AManipulateWindow::kResizeWindowTo, 3, 4, AManipulateWindow::kResizeWindowTo, 5, 6, 0, true,
       AManipulateWindow::kResizeWindowTo, 5, 6},
      {"a move then a resize", AManipulateWindow::kMoveWindowTo, 1, 1, AManipulateWindow::kResizeWindowTo, 5, 6, 0, false},
      {"by percent never merges", AManipulateWindow::kResizeWindowByPercent, 50, 50, AManipulateWindow::kResizeWindowBy, 5,
       6, 0, false},
      {"a named window never merges", AManipulateWindow::kMoveWindowTo, 1, 1, AManipulateWindow::kMoveWindowBy, 5, 6,
       AManipulateWindow::kNamedWindow, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto first = Make(c.first, c.fh, c.fv, c.targeting, CFSTR("w"));
    auto next = Make(c.next, c.nh, c.nv);
    std::unique_ptr<HBaseAction> merged(first->MergeWith(next.get()));
    ASSERT_EQ(merged != nullptr, c.merges);
    if (!merged) continue;
    auto* window = static_cast<AManipulateWindow*>(merged.get());
    EXPECT_EQ(window->GetAction(), c.action);
    EXPECT_EQ(window->GetHorizontal(), c.h);
    EXPECT_EQ(window->GetVertical(), c.v);
  }
}

TEST_F(AManipulateWindowTest, TheDictionaryNeedsItsTwoNamesAndKeepsEverythingElse) {
  CFContainer<CFNumberRef> twenty(CreateIntNumber(20)), tooWide(CreateIntNumber(1LL << 40));
  const struct {
    const char* what;
    std::initializer_list<std::pair<const char*, CFTypeRef>> keys;
    bool rejected;
    SInt32 h = 0;
  } cases[] = {
      {"all keys", {{"Targeting", CFSTR("NamedWindow")}, {"Action", CFSTR("CloseWindow")}, {"WindowName", CFSTR("x")},
                    {"Horizontal", twenty.Get()}, {"Vertical", twenty.Get()}}, false, 20},
      {"numbers missing or too wide", {{"Targeting", CFSTR("FrontWindow")}, {"Action", CFSTR("MoveWindowBy")},
                                       {"Horizontal", tooWide.Get()}}, false, 0},
      {"no targeting", {{"Action", CFSTR("CloseWindow")}}, true},
      {"an unknown action", {{"Targeting", CFSTR("FrontWindow")}, {"Action", CFSTR("Shake")}}, true},
      {"an action in another case", {{"Targeting", CFSTR("FrontWindow")}, {"Action", CFSTR("closewindow")}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CFContainer<CFMutableDictionaryRef> stored(CreateDictionaryOf(c.keys));
    CFDictionarySetValue(stored.Get(), CFSTR("MacroActionType"), CFSTR("ManipulateWindow"));
    if (c.rejected) {
      const Thrown thrown = ThrownBy([&] { delete HBaseAction::CreateFromDictionary(stored.Get()); });
      EXPECT_EQ(thrown.code, -123);
      EXPECT_EQ(thrown.message, "value >= 0");
      continue;
    }
    std::unique_ptr<HBaseAction> read(HBaseAction::CreateFromDictionary(stored.Get()));
    EXPECT_EQ(static_cast<AManipulateWindow*>(read.get())->GetHorizontal(), c.h);
    CFContainer<CFMutableDictionaryRef> written(read->CreateDictionary());
    std::unique_ptr<HBaseAction> again(HBaseAction::CreateFromDictionary(written.Get()));
    CFContainer<CFMutableDictionaryRef> rewritten(again->CreateDictionary());
    EXPECT_TRUE(CFEqual(written.Get(), rewritten.Get()));
  }
}

}  // namespace
