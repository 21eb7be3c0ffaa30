// The window switcher's tests on the simulated desktop: applications with windows stacked in a
// chosen order, the windows found by title, and the requests the switcher sent.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "Accessibility/AXWindowIcons.h"
#include "desktop/sim/SimLog.h"
#include "support/SimApplicationsTestSupport.h"

class WindowSwitcherTest : public SimApplicationsTest {
 protected:
  using Kind = qvdesktop::sim::SimLogEntry::Kind;

  void SetUp() override {
    SimApplicationsTest::SetUp();
    qvax::ForgetWindowIcons();
    mSim->ScreenSetup().SetScreens({{"screen", {0, 0, 1200, 900}, {0, 0, 1200, 900}, true}});
  }
  void TearDown() override {
    qvax::ForgetWindowIcons();
    SimApplicationsTest::TearDown();
  }

  qvdesktop::WindowId WindowNamed(const std::string& inTitle) {
    for (const qvdesktop::WindowInfo& window : mSim->GetWindowList().Windows())
      if (window.title == inTitle) return window.id;
    ADD_FAILURE() << "no window " << inTitle;
    return qvdesktop::kNoWindow;
  }
  // The user activates the windows from the last to the first: the first ends in front.
  void Stack(const std::vector<std::string>& inFrontFirst) {
    for (auto it = inFrontFirst.rbegin(); it != inFrontFirst.rend(); ++it) mSim->Windows().UserActivates(WindowNamed(*it));
    Settle();
  }
  qvdesktop::WindowId OpenWindow(const ProcessSerialNumber& inPSN, const std::string& inTitle,
                                 qvdesktop::WindowType inType) {
    const qvdesktop::WindowId window = mSim->Windows().OpenWindow(
        IdentityOf(inPSN), {.title = inTitle, .instanceName = "w", .className = "W", .type = inType});
    Settle();
    return window;
  }
  bool IsMinimized(const std::string& inTitle) {
    const auto window = mSim->GetWindowList().Window(WindowNamed(inTitle));
    return window && window->state.minimized;
  }
  // The window manager requests of one kind, by the titles of their windows.
  std::vector<std::string> Requested(Kind inKind) {
    std::vector<std::string> titles;
    for (const auto& entry : mSim->Log().Entries()) {
      if (entry.kind != inKind) continue;
      std::string title = "?";
      for (const auto& [name, id] : mTitles)
        if (id == entry.window) title = name;
      titles.push_back(title);
    }
    return titles;
  }
  // Remembers the ids of the windows now open, so that requests on windows that have closed
  // since are still named.
  void RememberTitles() {
    for (const qvdesktop::WindowInfo& window : mSim->GetWindowList().Windows()) mTitles.emplace_back(window.title, window.id);
  }
  std::vector<std::string> LogLinesWith(const std::string& inPart) const {
    std::vector<std::string> found;
    for (const std::string& message : LogMessages())
      if (message.find(inPart) != std::string::npos) found.push_back(message);
    return found;
  }

  std::vector<std::pair<std::string, qvdesktop::WindowId>> mTitles;
};
