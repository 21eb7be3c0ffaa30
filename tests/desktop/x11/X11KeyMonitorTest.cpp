// The raw monitor sees the keys and clicks that another program's input sends to a client,
// without taking them away, and only while someone listens.
#include <gmock/gmock.h>
#include <xcb/xtest.h>

#include "support/DesktopTestSupport.h"
#include "desktop/MacKeyCodes.h"

namespace qvdesktop::test {
namespace {

constexpr uint16_t kEvdevLeftShift = 42, kEvdevK = 37;
constexpr uint16_t kMacK = 40;

TEST_F(X11DesktopTest, KeyMonitorSeesKeysAndClicksThatGoToAnotherClient) {
  TestClient client(ClientOptions({"Watched"}));
  WindowId window = client.Window("Watched");
  ASSERT_TRUE(WaitForWindow(window) && ActivateWindow(window));

  std::vector<InputEvent> seen;
  Subscription monitor = D().GetKeyMonitor().Monitor([&](const InputEvent& e) { seen.push_back(e); });

  // Typed by another program: shift-K, then k held long enough to repeat once.
  OtherClient typist;
  typist.PostEvdevKey(kEvdevLeftShift, true);
  typist.PostEvdevKey(kEvdevK, true);
  typist.PostEvdevKey(kEvdevK, false);
  typist.PostEvdevKey(kEvdevLeftShift, false);
  typist.PostEvdevKey(kEvdevK, true);
  typist.PostEvdevKey(kEvdevK, true);
  typist.PostEvdevKey(kEvdevK, false);
  ASSERT_TRUE(WaitUntil([&] { return seen.size() >= 7; })) << seen.size();
  EXPECT_TRUE(WaitUntil([&] { return client.TypedText("Watched").startsWith("Kk"); })) << "the client still gets its keys";

  EXPECT_EQ(seen[0].kind, InputEvent::Kind::KeyDown);
  EXPECT_EQ(seen[0].macKey, kMacKeyShift);
  EXPECT_EQ(seen[1].macKey, kMacK);
  EXPECT_EQ(seen[1].kind, InputEvent::Kind::KeyDown);
  EXPECT_EQ(seen[1].modifiers & kModifierShift, kModifierShift);
  EXPECT_FALSE(seen[1].repeat);
  EXPECT_EQ(seen[2].kind, InputEvent::Kind::KeyUp);
  EXPECT_EQ(seen[4].modifiers & kModifierShift, 0u);
  EXPECT_FALSE(seen[4].repeat);
  EXPECT_TRUE(seen[5].repeat);
  EXPECT_EQ(seen[6].kind, InputEvent::Kind::KeyUp);

  // A click on the client.
  auto frame = D().GetWindowList().Frame(window);
  ASSERT_TRUE(frame);
  seen.clear();
  D().GetInputPoster().WarpPointer({frame->x + frame->width / 2, frame->y + frame->height / 2});
  D().GetInputPoster().PostButton(1, true);
  D().GetInputPoster().PostButton(1, false);
  ASSERT_TRUE(WaitUntil([&] { return !seen.empty(); }));
  EXPECT_EQ(seen[0].kind, InputEvent::Kind::ButtonDown);
  EXPECT_EQ(seen[0].button, 1);
  EXPECT_TRUE(WaitUntil([&] {
    return !client.Lines().filter("click Watched 1 ").isEmpty();
  }));

  // A media key posted by us is seen too.
  seen.clear();
  D().GetInputPoster().PostSystemKey(SystemKey::VolumeUp);
  ASSERT_TRUE(WaitUntil([&] { return seen.size() >= 2; }));
  EXPECT_EQ(seen[0].macKey, 72);
  EXPECT_EQ(seen[1].kind, InputEvent::Kind::KeyUp);

  // Without listeners nothing is selected, so nothing comes.
  monitor.Cancel();
  seen.clear();
  typist.PostEvdevKey(kEvdevK, true);
  typist.PostEvdevKey(kEvdevK, false);
  RunFor(100);
  EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace qvdesktop::test
