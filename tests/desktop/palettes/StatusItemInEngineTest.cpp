// The engine program's own status item under a real tray host: it appears in the tray, a click
// opens its menu of the macros with status-menu triggers (the switchers), and choosing the
// program switcher there runs it.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <QProcess>
#include <cstring>
#include <memory>
#include <string>

#include "support/DesktopTestSupport.h"
#include "support/EngineOnDesktopTestSupport.h"

namespace {

using qvdesktop::test::EngineOnDesktop;
using qvdesktop::test::OtherClient;
using qvdesktop::test::RunFor;
using qvdesktop::test::WaitUntil;

// Evdev codes.
constexpr uint16_t kDown = 108, kReturn = 28, kEscape = 1;

class StatusItemInEngine : public EngineOnDesktop {
 protected:
  void TearDown() override {
    if (mEngine) {
      mEngine->Signal(SIGTERM);
      EXPECT_EQ(mEngine->WaitForExit(10000), 0);
    }
    if (mTray.state() != QProcess::NotRunning) {
      mTray.terminate();
      mTray.waitForFinished(5000);
    }
    EngineOnDesktop::TearDown();
  }
  void Key(uint16_t inKey) {
    mOther.PostEvdevKey(inKey, true);
    mOther.PostEvdevKey(inKey, false);
    RunFor(100);
  }
  // A click by XTest at a point of the root window.
  void ClickAt(int inX, int inY) {
    xcb_test_fake_input(mOther.Raw(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, mOther.Root(), int16_t(inX),
                        int16_t(inY), 0);
    mOther.Sync();
    RunFor(100);
    xcb_test_fake_input(mOther.Raw(), XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(mOther.Raw(), XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    mOther.Sync();
  }
  int ScreenWidth() { return xcb_setup_roots_iterator(xcb_get_setup(mOther.Raw())).data->width_in_pixels; }
  xcb_atom_t Atom(const char* inName) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
        xcb_intern_atom_reply(mOther.Raw(), xcb_intern_atom(mOther.Raw(), 0, uint16_t(strlen(inName)), inName), nullptr),
        &free);
    return atom ? atom->atom : XCB_NONE;
  }
  // Whether a window below inWindow is an embedded client: it carries _XEMBED_INFO.
  bool HoldsEmbeddedClient(xcb_window_t inWindow, xcb_atom_t inInfo, int inDepth = 0) {
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
        xcb_query_tree_reply(mOther.Raw(), xcb_query_tree(mOther.Raw(), inWindow), nullptr), &free);
    if (!tree || inDepth > 6) return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> info(
          xcb_get_property_reply(mOther.Raw(),
                                 xcb_get_property(mOther.Raw(), 0, children[i], inInfo, XCB_ATOM_ANY, 0, 2), nullptr),
          &free);
      // A client still on the root is not docked yet.
      if (inDepth > 0 && info && info->type != XCB_NONE) return true;
      if (HoldsEmbeddedClient(children[i], inInfo, inDepth + 1)) return true;
    }
    return false;
  }
  // Whether the tray host has taken in an icon: its window holds an embedded client.
  bool TrayHoldsAnIcon() {
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&free)> owner(
        xcb_get_selection_owner_reply(mOther.Raw(),
                                      xcb_get_selection_owner(mOther.Raw(), Atom("_NET_SYSTEM_TRAY_S0")), nullptr),
        &free);
    if (!owner || owner->owner == XCB_NONE) return false;
    const xcb_atom_t info = Atom("_XEMBED_INFO");
    // Docking reparents the icon into the host's windows.
    return HoldsEmbeddedClient(mOther.Root(), info);
  }

  OtherClient mOther;
  QProcess mTray;
  std::unique_ptr<qvdesktop::test::EngineProcess> mEngine;
};

TEST_F(StatusItemInEngine, TheItemSitsInTheTrayAndItsMenuRunsTheProgramSwitcher) {
  mTray.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24",
                         "--transparent", "false", "--tint", "0x404040", "--SetDockType", "true"});
  ASSERT_TRUE(mTray.waitForStarted(5000)) << "trayer is not installed";
  RunFor(500);
  mEngine = Start();
  ASSERT_TRUE(WaitForLogLine("Engine Started"));
  EXPECT_TRUE(WaitUntil([&] { return TrayHoldsAnIcon(); }, 5000)) << "the status item never reached the tray";
  RunFor(500);

  // The tray is as wide as its one icon, in the top right corner.
  ClickAt(ScreenWidth() - 12, 12);
  RunFor(500);
  // The title and the group heading cannot be chosen: the entries come in name order under
  // "Switchers", Application Launcher, Program Switcher, Window Switcher.
  Key(kDown);
  Key(kDown);
  Key(kReturn);
  EXPECT_TRUE(WaitUntil([&] {
    for (const std::string& line : Log())
      if (line.rfind("Program switcher shows ", 0) == 0) return true;
    return false;
  }, 5000)) << "choosing the program switcher in the menu did not open it";
  Key(kEscape);
}

}  // namespace
