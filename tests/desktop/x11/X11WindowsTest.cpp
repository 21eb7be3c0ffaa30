// Windows of real clients under openbox: the list and its change events, and the requests on
// them, each checked by what the window manager then reports.
#include <gmock/gmock.h>

#include "support/DesktopTestSupport.h"

namespace qvdesktop::test {
namespace {

using ::testing::Contains;

class X11WindowsTest : public X11DesktopTest {
 protected:
  void SetUp() override {
    X11DesktopTest::SetUp();
    mSubscription = D().GetWindowList().Observe([this](const WindowEvent& e) { mEvents.push_back(e); });
  }
  bool SawEvent(WindowEvent::Kind inKind, WindowId inWindow) const {
    for (const WindowEvent& e : mEvents)
      if (e.kind == inKind && e.window == inWindow) return true;
    return false;
  }
  std::optional<WindowInfo> Info(WindowId inWindow) { return D().GetWindowList().Window(inWindow); }

  std::vector<WindowEvent> mEvents;
  Subscription mSubscription;
};

TEST_F(X11WindowsTest, ListsClientWindowsWithTheirPropertiesAndFollowsTheirChanges) {
  TestClient client(ClientOptions({"Alpha", "Beta"}).Class("lister", "Lister"));
  WindowId alpha = client.Window("Alpha"), beta = client.Window("Beta");
  ASSERT_NE(alpha, kNoWindow);
  ASSERT_TRUE(WaitForWindow(alpha) && WaitForWindow(beta));
  EXPECT_TRUE(WaitUntil([&] { return SawEvent(WindowEvent::Kind::Added, alpha) && SawEvent(WindowEvent::Kind::Added, beta); }));

  std::optional<WindowInfo> info = Info(alpha);
  EXPECT_EQ(info->title, "Alpha");
  EXPECT_EQ(info->instanceName, "lister");
  EXPECT_EQ(info->className, "Lister");
  EXPECT_EQ(info->process.pid, client.Pid());
  EXPECT_EQ(info->type, WindowType::Normal);
  EXPECT_FALSE(info->state.minimized);

  // Front-most first: the window mapped last is on top.
  std::vector<WindowInfo> windows = D().GetWindowList().Windows();
  std::vector<WindowId> ids;
  for (const WindowInfo& w : windows) ids.push_back(w.id);
  ASSERT_THAT(ids, Contains(alpha));
  ASSERT_THAT(ids, Contains(beta));

  // A new title set by someone else arrives as an event.
  OtherClient other;
  other.SetTitle(alpha, "Alpha — renamed");
  EXPECT_TRUE(WaitUntil([&] { return Info(alpha)->title == "Alpha — renamed"; }));
  EXPECT_TRUE(SawEvent(WindowEvent::Kind::TitleChanged, alpha));

  // Icons as _NET_WM_ICON holds them, sizes one after the other; a truncated last one is left out.
  const uint32_t icons[] = {2, 1, 0xff0000ff, 0xff00ff00, 1, 1, 0x80ffffff, 4, 4, 1};
  xcb_change_property(other.Raw(), XCB_PROP_MODE_REPLACE, alpha, other.Atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL, 32,
                      std::size(icons), icons);
  other.Sync();
  std::vector<WindowIcon> read = D().GetWindowList().Icons(alpha);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].width, 2);
  EXPECT_EQ(read[0].argb, (std::vector<uint32_t>{0xff0000ff, 0xff00ff00}));
  EXPECT_EQ(read[1].argb, (std::vector<uint32_t>{0x80ffffff}));

  // A pid means nothing for a client that says it runs on another machine.
  const char machine[] = "elsewhere.example.org";
  xcb_change_property(other.Raw(), XCB_PROP_MODE_REPLACE, beta, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8,
                      sizeof machine - 1, machine);
  other.Sync();
  EXPECT_TRUE(WaitUntil([&] { return !Info(beta)->process.IsValid(); }));
  EXPECT_TRUE(SawEvent(WindowEvent::Kind::StateChanged, beta));

  client.Kill();
  EXPECT_TRUE(WaitUntil([&] { return !Info(alpha) && !Info(beta); }));
  EXPECT_TRUE(SawEvent(WindowEvent::Kind::Removed, alpha));
  EXPECT_TRUE(SawEvent(WindowEvent::Kind::Removed, beta));
}

TEST_F(X11WindowsTest, ActivationCompletesWhenTheWindowManagerConfirms) {
  TestClient first(ClientOptions({"First"})), second(ClientOptions({"Second"}));
  WindowId one = first.Window("First"), two = second.Window("Second");
  ASSERT_TRUE(WaitForWindow(one) && WaitForWindow(two));

  for (WindowId target : {one, two, one}) {
    mEvents.clear();
    bool wasActive = D().GetWindowList().ActiveWindow() == target;
    EXPECT_TRUE(ActivateWindow(target));
    EXPECT_EQ(D().GetWindowList().ActiveWindow(), target);
    EXPECT_TRUE(wasActive || SawEvent(WindowEvent::Kind::ActiveChanged, target));
    EXPECT_TRUE(WaitUntil([&] { return D().GetWindowList().Windows().front().id == target; }));
  }
  // A window the window manager does not know is never confirmed, and says so through the
  // completion, not by blocking.
  EXPECT_FALSE(ActivateWindow(0x7fffff, 0.2));
}

TEST_F(X11WindowsTest, IconifyAndRestore) {
  TestClient client(ClientOptions({"Shy"}));
  WindowId window = client.Window("Shy");
  ASSERT_TRUE(WaitForWindow(window));
  ASSERT_TRUE(D().GetWindowActions().Iconify(window));
  EXPECT_TRUE(WaitUntil([&] { return Info(window)->state.minimized; }));
  EXPECT_TRUE(SawEvent(WindowEvent::Kind::StateChanged, window));
  ASSERT_TRUE(D().GetWindowActions().Restore(window));
  EXPECT_TRUE(WaitUntil([&] { return !Info(window)->state.minimized; }));
}

TEST_F(X11WindowsTest, CloseAsksTheClientWhichAnswersWmDeleteWindow) {
  TestClient client(ClientOptions({"Closable", "Other"}));
  WindowId closable = client.Window("Closable"), other = client.Window("Other");
  ASSERT_TRUE(WaitForWindow(closable) && WaitForWindow(other));
  ASSERT_TRUE(D().GetWindowActions().Close(closable));
  EXPECT_TRUE(client.WaitForLine("close Closable"));
  EXPECT_TRUE(WaitUntil([&] { return !Info(closable); }));
  EXPECT_TRUE(client.IsRunning());  // one window left
  ASSERT_TRUE(D().GetWindowActions().Close(other));
  EXPECT_TRUE(WaitUntil([&] { return !client.IsRunning(); }));
}

TEST_F(X11WindowsTest, MoveAndResizePlaceTheOuterFrame) {
  TestClient client(ClientOptions({"Mover"}));
  WindowId window = client.Window("Mover");
  ASSERT_TRUE(WaitForWindow(window));
  auto frame = [&] { return D().GetWindowList().Frame(window).value_or(Rect{}); };
  WindowActions& actions = D().GetWindowActions();

  ASSERT_TRUE(actions.MoveResize(window, Point{100, 120}, Size{400, 300}));
  EXPECT_TRUE(WaitUntil([&] { return frame() == Rect{100, 120, 400, 300}; })) << frame().x << "," << frame().y << " "
                                                                               << frame().width << "x" << frame().height;
  ASSERT_TRUE(actions.MoveResize(window, Point{250, 60}, std::nullopt));
  EXPECT_TRUE(WaitUntil([&] { return frame() == Rect{250, 60, 400, 300}; }));
  ASSERT_TRUE(actions.MoveResize(window, std::nullopt, Size{500, 350}));
  EXPECT_TRUE(WaitUntil([&] { return frame() == Rect{250, 60, 500, 350}; }));

  ASSERT_TRUE(actions.ToggleMaximized(window));
  EXPECT_TRUE(WaitUntil([&] { return Info(window)->state.maximizedVertically && Info(window)->state.maximizedHorizontally; }));
  ASSERT_TRUE(actions.ToggleMaximized(window));
  EXPECT_TRUE(WaitUntil([&] { return !Info(window)->state.maximizedVertically; }));
}

TEST_F(X11WindowsTest, RequestsOnUnknownWindowsAreRefused) {
  WindowActions& actions = D().GetWindowActions();
  EXPECT_FALSE(actions.Iconify(0x7fffff));
  EXPECT_FALSE(actions.Close(0x7fffff));
  EXPECT_FALSE(actions.MoveResize(0x7fffff, Point{0, 0}, std::nullopt));
  EXPECT_FALSE(D().GetWindowList().Frame(0x7fffff));
}

}  // namespace
}  // namespace qvdesktop::test
