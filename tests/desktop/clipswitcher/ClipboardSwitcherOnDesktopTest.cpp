// The clipboard switcher on the test desktop: a test client in front, two named clipboards, the
// switcher opened in paste mode over it by its action; Return with both rows selected pastes them into the
// client in order, through the X clipboard, and closes the window.
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QUrl>
#include <memory>

#include "Actions/AClipboardSwitcher.h"
#include "CFMethods/CFContainer.h"
#include "Carbon/Processes.h"
#include "ClipboardSwitcher/ClipboardNamedSwitcherWindowController.h"
#include "CoreFoundation/CFQt.h"
#include "XCAF/CSClipboardDomain.h"
#include "XCAF/XClipboardHistory.h"
#include "XCAF/XRunningApplicationsList.h"
#include "desktop/Clipboard.h"
#include "desktop/x11/X11Clipboard.h"
#include "desktop/x11/X11Desktop.h"
#include "support/DesktopTestSupport.h"
#include "support/ScreenShots.h"

namespace {

using namespace qvdesktop;
using qvdesktop::test::ClientOptions;
using qvdesktop::test::OtherClient;
using qvdesktop::test::RunFor;
using qvdesktop::test::Shoot;
using qvdesktop::test::TestClient;
using qvdesktop::test::WaitUntil;

constexpr uint16_t kReturn = 28;  // evdev

// The window's _NET_WM_DESKTOP, or 0 when it has none.
uint32_t DesktopOf(OtherClient& inClient, xcb_window_t inWindow) {
  auto cookie = xcb_get_property(inClient.Raw(), 0, inWindow, inClient.Atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 0, 1);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(xcb_get_property_reply(inClient.Raw(), cookie, nullptr),
                                                                   &free);
  if (!reply || xcb_get_property_value_length(reply.get()) < 4) return 0;
  return *static_cast<uint32_t*>(xcb_get_property_value(reply.get()));
}

// The texts of the client's pastes, in order.
std::vector<std::string> Pastes(const TestClient& inClient, const std::string& inTitle) {
  const QString prefix = "paste " + QString::fromStdString(inTitle) + " ";
  std::vector<std::string> pastes;
  for (const QString& line : inClient.Lines())
    if (line.startsWith(prefix)) pastes.push_back(QUrl::fromPercentEncoding(line.mid(prefix.size()).toLatin1()).toStdString());
  return pastes;
}

// Activates through the desktop and waits for the window manager's answer.
bool ActivateAndWait(WindowId inWindow) {
  std::optional<bool> answer;
  CurrentDesktop()->GetWindowActions().Activate(inWindow, 3.0, [&](bool inOk) { answer = inOk; });
  return WaitUntil([&] { return answer.has_value(); }) && *answer;
}

CFContainer<CFStringRef> CF(const char* inText) { return CFContainer<CFStringRef>(CFStringCreateWithQString(inText)); }

class ClipboardSwitcherOnDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run with QT_QPA_PLATFORM=xcb";
    std::string error;
    std::unique_ptr<x11::X11Desktop> desktop = x11::X11Desktop::Connect("", error);
    ASSERT_TRUE(desktop) << error;
    mPreviousDesktop = SetCurrentDesktop(std::move(desktop));
    std::unique_ptr<x11::X11Clipboard> clipboard = x11::X11Clipboard::Connect("", error);
    ASSERT_TRUE(clipboard) << error;
    mPreviousClipboard = SetCurrentClipboard(std::move(clipboard));
    XRunningApplicationsList::ResetForTesting();
  }
  void TearDown() override {
    if (ClipboardSwitcherWindowController* open = OpenClipboardSwitcher()) open->Close();
    RunFor(100);
    mDomain.reset();
    XClipboardHistory::StopWatching();
    XRunningApplicationsList::ResetForTesting();
    SetCurrentClipboard(std::move(mPreviousClipboard));
    SetCurrentDesktop(std::move(mPreviousDesktop));
  }

  OtherClient mOther;
  std::unique_ptr<CSClipboardDomain> mDomain;
  std::unique_ptr<Desktop> mPreviousDesktop;
  std::unique_ptr<Clipboard> mPreviousClipboard;
};

TEST_F(ClipboardSwitcherOnDesktop, PastesTwoNamedClipboardsInOrderIntoTheFrontApplication) {
  TestClient editor(ClientOptions({"Editor"}).Class("qveditor", "QvEditor"));
  const WindowId window = editor.Window("Editor");
  ASSERT_NE(window, kNoWindow);
  ASSERT_TRUE(WaitUntil([&] { return CurrentDesktop()->GetWindowList().Window(window).has_value(); }));
  ASSERT_TRUE(ActivateAndWait(window));
  ASSERT_TRUE(WaitUntil([&] {
    pid_t pid = 0;
    const ProcessSerialNumber front = XRunningApplicationsList::GetFrontProcess();
    return GetProcessPID(&front, &pid) == noErr && pid == editor.Pid();
  })) << "the editor never became the front application";
  XClipboardHistory::StartWatching();

  mDomain = std::make_unique<CSClipboardDomain>();
  mDomain->RemoveAt(0);  // the default clipboard
  mDomain->Append(CSClipboardDataSet(CF("Greeting").Get(), XClipboardDataSet(CF("Dear Ms Fielding,").Get()), NULL), NULL);
  mDomain->Append(CSClipboardDataSet(CF("Closing").Get(), XClipboardDataSet(CF("Kind regards, Ann").Get()), NULL), NULL);

  CSRegisterClipboardSwitcher();
  AClipboardSwitcher(AClipboardSwitcher::kPaste).DoAction();
  auto* switcher = static_cast<ClipboardNamedSwitcherWindowController*>(OpenClipboardSwitcher());
  ASSERT_NE(switcher, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return switcher->panel()->isActiveWindow(); })) << "the switcher never took the focus";
  RunFor(400);  // drawn
  // On every desktop, as the window manager keeps it.
  EXPECT_EQ(DesktopOf(mOther, static_cast<xcb_window_t>(switcher->panel()->winId())), 0xFFFFFFFFu);
  const QImage shot = Shoot(mOther, "clipboard-switcher-paste");
  ASSERT_FALSE(shot.isNull());
  // The switcher's dark window is on the screen where it says it is.
  const QRect frame = switcher->panel()->geometry();
  const QColor inside = shot.pixelColor(frame.left() + 4, frame.bottom() - 4);
  EXPECT_LT(inside.value(), 80) << "the window does not show at " << frame.x() << "," << frame.y();

  switcher->closeOnActionButton()->setChecked(true);
  switcher->clipboardViewList()->selectAll();
  mOther.PostEvdevKey(kReturn, true);
  mOther.PostEvdevKey(kReturn, false);
  ASSERT_TRUE(WaitUntil([&] { return Pastes(editor, "Editor").size() >= 2; }, 10000))
      << "pastes: " << Pastes(editor, "Editor").size();
  EXPECT_EQ(Pastes(editor, "Editor"), (std::vector<std::string>{"Dear Ms Fielding,", "Kind regards, Ann"}));
  EXPECT_TRUE(WaitUntil([&] { return OpenClipboardSwitcher() == nullptr; }));
  EXPECT_TRUE(WaitUntil([&] { return CurrentDesktop()->GetWindowList().ActiveWindow() == window; }));
}

}  // namespace
