// The accessibility observer on the simulated desktop: which applications it observes, the
// notifications the desktop's events become, names it cannot deliver, and its idle states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XCAF/XAXObserver.h"
#include "XCAF/XAXUIElement.h"
#include "support/SimApplicationsTestSupport.h"

namespace {

class Recorder : public XAXObserverReceiver {
 public:
  void HandleAXNotification(AXUIElementRef inElement, CFStringRef inNotification) override {
    char name[64] = "";
    CFStringGetCString(inNotification, name, sizeof name, kCFStringEncodingUTF8);
    std::string title = "?";
    CFStringRef text = XAXUIElement(inElement).CopyTitle();
    if (text) {
      char buffer[128] = "";
      CFStringGetCString(text, buffer, sizeof buffer, kCFStringEncodingUTF8);
      title = buffer;
      CFRelease(text);
    }
    heard.push_back(std::string(name) + " " + title);
  }
  std::vector<std::string> heard;
};

class XAXObserverTest : public SimApplicationsTest {
 protected:
  void SetUp() override {
    SimApplicationsTest::SetUp();
    XRunningApplicationsList::Start();
    mEditor = StartApplication("Editor", {"draft"});
    mPanel = StartPanel("Panel");
  }
  qvdesktop::WindowId Open(const ProcessSerialNumber& inPSN, const std::string& inTitle) {
    const auto window = mSim->Windows().OpenWindow(IdentityOf(inPSN), {.title = inTitle, .instanceName = "x", .className = "X"});
    Settle();
    return window;
  }

  ProcessSerialNumber mEditor{}, mPanel{};
  Recorder mRecorder;
};

TEST_F(XAXObserverTest, TheDesktopsEventsBecomeTheNotificationsAskedFor) {
  XAXObserver observer;
  const CFStringRef names[] = {CFSTR("AXWindowCreated"), CFSTR("AXTitleChanged"), CFSTR("AXWindowMiniaturized"),
                               CFSTR("AXNoSuchNotification"), NULL};
  observer.Observe(&mRecorder, names);
  ASSERT_TRUE(observer.IsObserving());
  EXPECT_EQ(observer.ObservedCount(), 1u);  // the editor; the panel is background-only

  const auto window = Open(mEditor, "notes");
  mSim->Windows().SetTitle(window, "notes 2");
  Settle();
  mSim->GetWindowActions().Iconify(window);
  Settle();
  mSim->GetWindowActions().Restore(window);  // not asked for
  Settle();
  Open(mPanel, "panel window");
  EXPECT_EQ(mRecorder.heard,
            (std::vector<std::string>{"AXWindowCreated notes", "AXTitleChanged notes 2", "AXWindowMiniaturized notes 2"}));

  // An application launched after the observation began is not observed.
  const ProcessSerialNumber later = StartApplication("Later", {"late"});
  Open(later, "later window");
  EXPECT_EQ(mRecorder.heard.size(), 3u);

  observer.StopObserving();
  EXPECT_FALSE(observer.IsObserving());
  Open(mEditor, "after");
  EXPECT_EQ(mRecorder.heard.size(), 3u);
  observer.StopObserving();  // again: nothing happens
}

TEST_F(XAXObserverTest, WithoutAWindowManagerThatListsWindowsTheObserverStaysIdle) {
  mSim->Windows().SetManagesClientWindows(false);
  XAXObserver observer;
  observer.Observe(&mRecorder, CFSTR("AXWindowCreated"));
  EXPECT_FALSE(observer.IsObserving());
  Open(mEditor, "unheard");
  EXPECT_TRUE(mRecorder.heard.empty());
  // A list of names that is only unsupported ones observes no application.
  mSim->Windows().SetManagesClientWindows(true);
  XAXObserver none;
  none.Observe(&mRecorder, CFSTR("AXNoSuchNotification"));
  EXPECT_TRUE(none.IsObserving());
  EXPECT_EQ(none.ObservedCount(), 0u);
}

}  // namespace
