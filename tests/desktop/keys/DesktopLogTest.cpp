// The desktop layer's warnings, and what its call-backs throw, land in the product's log while
// the real X11 backend runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/DesktopTestSupport.h"
#include "desktop/x11/X11Desktop.h"
#include "XCAF/XException.h"
#include "support/XLogTestSupport.h"

namespace {

using qvdesktop::test::WaitUntil;

class DesktopLogTest : public XLogTest {
 protected:
  void SetUp() override {
    XLogTest::SetUp();
    std::string error;
    mDesktop = qvdesktop::x11::X11Desktop::Connect("", error);
    ASSERT_TRUE(mDesktop) << error;
  }

  bool Logged(const std::string& inStart) const {
    const std::vector<std::string> messages = LogMessages();
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& inMessage) { return inMessage.rfind(inStart, 0) == 0; });
  }

  std::unique_ptr<qvdesktop::x11::X11Desktop> mDesktop;
};

}  // namespace

TEST_F(DesktopLogTest, AnUnconfirmedActivationAndItsThrowingCompletionAreInTheLog) {
  constexpr qvdesktop::WindowId kNoSuchWindow = 0x7ffffff0;
  bool completed = false;
  mDesktop->GetWindowActions().Activate(kNoSuchWindow, 0.2, [&](bool) {
    completed = true;
    throw XException(CFSTR("window gone"), kXExceptionFailedCheck, "Caller.cpp", 7);
  });
  ASSERT_TRUE(WaitUntil([&] { return completed; }));

  EXPECT_TRUE(Logged("the window manager did not confirm the activation of an unknown window within the time-out"));
  EXPECT_TRUE(Logged("WARNING: Uncaught Exception in activation completion: window gone, Caller.cpp, line 7"));
}
