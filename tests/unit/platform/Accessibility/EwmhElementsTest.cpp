// Applications and windows of the simulated desktop as accessibility elements: which windows an
// application lists and in what order, what a window answers, that sets and presses become the
// window manager's requests, element equality, and the window icon read once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Accessibility/AXUIElement.h"
#include "Accessibility/AXValue.h"
#include "Accessibility/AXWindowIcons.h"
#include "Accessibility/EwmhElements.h"
#include "CoreFoundation/RunLoop.h"
#include "desktop/sim/SimDesktop.h"
#include "desktop/sim/SimLog.h"

namespace {

using qvdesktop::WindowId;
using qvdesktop::WindowType;
using qvdesktop::sim::SimLogEntry;

std::string Text(CFTypeRef inValue) {
  if (!inValue || CFGetTypeID(inValue) != CFStringGetTypeID()) return "<none>";
  char buffer[256] = "";
  CFStringGetCString(static_cast<CFStringRef>(inValue), buffer, sizeof buffer, kCFStringEncodingUTF8);
  return buffer;
}

class EwmhElementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto sim = std::make_unique<qvdesktop::sim::SimDesktop>();
    mSim = sim.get();
    mPrevious = qvdesktop::SetCurrentDesktop(std::move(sim));
    qvax::ForgetWindowIcons();
  }
  void TearDown() override {
    qvax::ForgetWindowIcons();
    qvdesktop::SetCurrentDesktop(std::move(mPrevious));
  }
  void Settle() { mClock.Advance(0.05); }

  qvdesktop::ProcessIdentity Start(const std::string& inClass, std::vector<std::string> inTitles) {
    const auto process = mSim->StartProgram(inClass, inTitles);
    Settle();
    return process;
  }
  WindowId Open(qvdesktop::ProcessIdentity inProcess, const std::string& inTitle, WindowType inType) {
    const WindowId window = mSim->Windows().OpenWindow(inProcess, {.title = inTitle, .instanceName = "x",
                                                                   .className = "X", .type = inType});
    Settle();
    return window;
  }
  // A new reference.
  CFTypeRef Copy(AXUIElementRef inElement, const char* inAttribute) {
    CFStringRef name = CFStringCreateWithCString(nullptr, inAttribute, kCFStringEncodingUTF8);
    CFTypeRef value = nullptr;
    AXUIElementCopyAttributeValue(inElement, name, &value);
    CFRelease(name);
    return value;
  }
  bool Bool(AXUIElementRef inElement, const char* inAttribute) {
    CFTypeRef value = Copy(inElement, inAttribute);
    const bool result = value && CFGetTypeID(value) == CFBooleanGetTypeID() && CFBooleanGetValue(static_cast<CFBooleanRef>(value));
    if (value) CFRelease(value);
    return result;
  }
  std::string StringOf(AXUIElementRef inElement, const char* inAttribute) {
    CFTypeRef value = Copy(inElement, inAttribute);
    const std::string text = Text(value);
    if (value) CFRelease(value);
    return text;
  }
  std::vector<std::string> WindowTitles(pid_t inPid) {
    AXUIElementRef application = AXUIElementCreateApplication(inPid);
    CFTypeRef windows = Copy(application, "AXWindows");
    std::vector<std::string> titles;
    if (windows && CFGetTypeID(windows) == CFArrayGetTypeID())
      for (CFIndex i = 0; i < CFArrayGetCount(static_cast<CFArrayRef>(windows)); ++i)
        titles.push_back(StringOf(static_cast<AXUIElementRef>(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(windows), i)), "AXTitle"));
    if (windows) CFRelease(windows);
    CFRelease(application);
    return titles;
  }
  std::vector<SimLogEntry::Kind> Requests() {
    std::vector<SimLogEntry::Kind> kinds;
    for (const SimLogEntry& entry : mSim->Log().Entries()) kinds.push_back(entry.kind);
    return kinds;
  }

  qvcf::ManualRunLoopClock mClock;
  qvdesktop::sim::SimDesktop* mSim = nullptr;
  std::unique_ptr<qvdesktop::Desktop> mPrevious;
};

TEST_F(EwmhElementsTest, AnApplicationListsOnlyItsOwnWindowsFrontMostFirst) {
  const auto alpha = Start("Alpha", {"one", "two", "three"});
  const auto beta = Start("Beta", {"other"});
  for (const auto& window : mSim->GetWindowList().Windows())
    if (window.title == "two") mSim->Windows().UserActivates(window.id);
  Settle();
  const std::vector<std::string> titles = WindowTitles(alpha.pid);
  ASSERT_EQ(titles.size(), 3u);
  EXPECT_EQ(titles.front(), "two");
  EXPECT_EQ(WindowTitles(beta.pid), std::vector<std::string>{"other"});
  EXPECT_TRUE(WindowTitles(99999).empty());
}

TEST_F(EwmhElementsTest, AWindowAnswersItsSubroleStateAndWhetherItIsMain) {
  const auto alpha = Start("Alpha", {});
  const WindowId back = Open(alpha, "back", WindowType::Normal);
  const WindowId dialog = Open(alpha, "dialog", WindowType::Dialog);
  const WindowId palette = Open(alpha, "palette", WindowType::Utility);
  mSim->Windows().UserActivates(dialog);
  Settle();

  struct Case {
    WindowId window;
    const char* subrole;
  };
  for (const Case& c : {Case{back, "AXStandardWindow"}, Case{dialog, "AXDialog"}, Case{palette, "AXFloatingWindow"}}) {
    AXUIElementRef element = qvax::CreateElement(qvax::MakeEwmhWindowNode(c.window));
    EXPECT_EQ(StringOf(element, "AXSubrole"), c.subrole);
    EXPECT_EQ(StringOf(element, "AXRole"), "AXWindow");
    EXPECT_EQ(Bool(element, "AXFocused"), c.window == dialog);
    // The main window is the application's front-most switchable one: never the palette.
    EXPECT_EQ(Bool(element, "AXMain"), c.window == dialog) << c.subrole;
    EXPECT_FALSE(Bool(element, "AXMinimized"));
    CFRelease(element);
  }
  mSim->GetWindowActions().Iconify(dialog);
  Settle();
  AXUIElementRef element = qvax::CreateElement(qvax::MakeEwmhWindowNode(dialog));
  EXPECT_TRUE(Bool(element, "AXMinimized"));
  EXPECT_FALSE(Bool(element, "AXMain"));
  CFRelease(element);
  AXUIElementRef previous = qvax::CreateElement(qvax::MakeEwmhWindowNode(back));
  EXPECT_TRUE(Bool(previous, "AXMain"));  // a minimised window is main no longer
  CFRelease(previous);
}

TEST_F(EwmhElementsTest, SetsAndPressesAreRequestsToTheWindowManager) {
  const auto alpha = Start("Alpha", {});
  const WindowId window = Open(alpha, "doc", WindowType::Normal);
  AXUIElementRef element = qvax::CreateElement(qvax::MakeEwmhWindowNode(window));
  mSim->Log().Clear();

  EXPECT_EQ(AXUIElementSetAttributeValue(element, CFSTR("AXMinimized"), kCFBooleanTrue), kAXErrorSuccess);
  Settle();
  EXPECT_EQ(AXUIElementSetAttributeValue(element, CFSTR("AXMain"), kCFBooleanTrue), kAXErrorSuccess);
  Settle();
  for (const char* button : {"AXZoomButton", "AXCloseButton"}) {
    CFTypeRef pressed = Copy(element, button);
    ASSERT_TRUE(pressed && CFGetTypeID(pressed) == AXUIElementGetTypeID()) << button;
    EXPECT_EQ(AXUIElementPerformAction(static_cast<AXUIElementRef>(pressed), CFSTR("AXPress")), kAXErrorSuccess);
    CFRelease(pressed);
  }
  Settle();
  EXPECT_EQ(Requests(), (std::vector<SimLogEntry::Kind>{SimLogEntry::Kind::Iconify, SimLogEntry::Kind::Activate,
                                                        SimLogEntry::Kind::ToggleMaximized, SimLogEntry::Kind::Close}));
  // The window has gone: the element answers that it is no longer valid and asks nothing.
  mSim->Log().Clear();
  CFTypeRef title = nullptr;
  EXPECT_EQ(AXUIElementCopyAttributeValue(element, CFSTR("AXTitle"), &title), kAXErrorInvalidUIElement);
  EXPECT_EQ(title, nullptr);
  EXPECT_EQ(AXUIElementSetAttributeValue(element, CFSTR("AXMinimized"), kCFBooleanFalse), kAXErrorInvalidUIElement);
  EXPECT_TRUE(Requests().empty());
  CFRelease(element);
}

TEST_F(EwmhElementsTest, PositionAndSizeAreTheOuterFrameInDesktopCoordinates) {
  const auto alpha = Start("Alpha", {});
  const WindowId window = mSim->Windows().OpenWindow(alpha, {.title = "doc", .frame = {120, 80, 500, 300}});
  Settle();
  AXUIElementRef element = qvax::CreateElement(qvax::MakeEwmhWindowNode(window));
  CFTypeRef position = Copy(element, "AXPosition");
  CFTypeRef size = Copy(element, "AXSize");
  CGPoint origin{};
  CGSize extent{};
  ASSERT_TRUE(AXValueGetValue(static_cast<AXValueRef>(position), kAXValueCGPointType, &origin));
  ASSERT_TRUE(AXValueGetValue(static_cast<AXValueRef>(size), kAXValueCGSizeType, &extent));
  EXPECT_FALSE(AXValueGetValue(static_cast<AXValueRef>(size), kAXValueCGPointType, &origin));  // no other type
  const auto frame = mSim->GetWindowList().Frame(window);
  ASSERT_TRUE(frame);
  EXPECT_EQ(origin.x, frame->x);
  EXPECT_EQ(origin.y, frame->y);
  EXPECT_EQ(extent.width, frame->width);
  EXPECT_EQ(extent.height, frame->height);
  CFRelease(position);
  CFRelease(size);

  mSim->Log().Clear();
  const CGPoint moved = CGPointMake(10, 20);
  AXValueRef movedValue = AXValueCreate(kAXValueCGPointType, &moved);
  EXPECT_EQ(AXUIElementSetAttributeValue(element, CFSTR("AXPosition"), movedValue), kAXErrorSuccess);
  EXPECT_EQ(AXUIElementSetAttributeValue(element, CFSTR("AXSize"), movedValue), kAXErrorIllegalArgument);
  CFRelease(movedValue);
  Settle();
  EXPECT_EQ(Requests(), std::vector<SimLogEntry::Kind>{SimLogEntry::Kind::MoveResize});
  CFRelease(element);
}

TEST_F(EwmhElementsTest, ElementsOfOneWindowAreEqualAndHashAlike) {
  const auto alpha = Start("Alpha", {"a", "b"});
  const auto windows = mSim->GetWindowList().Windows();
  ASSERT_EQ(windows.size(), 2u);
  AXUIElementRef a1 = qvax::CreateElement(qvax::MakeEwmhWindowNode(windows[0].id));
  AXUIElementRef a2 = qvax::CreateElement(qvax::MakeEwmhWindowNode(windows[0].id));
  AXUIElementRef b = qvax::CreateElement(qvax::MakeEwmhWindowNode(windows[1].id));
  AXUIElementRef application = AXUIElementCreateApplication(alpha.pid);
  EXPECT_TRUE(CFEqual(a1, a2));
  EXPECT_EQ(CFHash(a1), CFHash(a2));
  EXPECT_FALSE(CFEqual(a1, b));
  EXPECT_FALSE(CFEqual(a1, application));
  pid_t pid = 0;
  EXPECT_EQ(AXUIElementGetPid(b, &pid), kAXErrorSuccess);
  EXPECT_EQ(pid, alpha.pid);
  for (AXUIElementRef e : {a1, a2, b, application}) CFRelease(e);
}

TEST_F(EwmhElementsTest, AWindowsIconIsReadOnceWithEverySizeItGives) {
  const auto alpha = Start("Alpha", {"doc"});
  const WindowId window = mSim->GetWindowList().Windows().front().id;
  auto square = [](int inSide, uint32_t inColor) {
    return qvdesktop::WindowIcon{inSide, inSide, std::vector<uint32_t>(size_t(inSide * inSide), inColor)};
  };
  mSim->Windows().SetIcons(window, {square(16, 0xFFFF0000), square(48, 0xFF00FF00)});
  Settle();
  AXUIElementRef element = qvax::CreateElement(qvax::MakeEwmhWindowNode(window));
  const QIcon first = qvax::WindowIconImage(element);
  ASSERT_EQ(first.availableSizes().size(), 2);
  EXPECT_EQ(first.pixmap(40, 40).toImage().pixel(0, 0), 0xFF00FF00u);  // the nearest size drawn
  // Kept: a later change of the property is not read again for this window.
  mSim->Windows().SetIcons(window, {square(32, 0xFF0000FF)});
  Settle();
  EXPECT_EQ(qvax::WindowIconImage(element).availableSizes().size(), 2);
  CFRelease(element);
  // A window without an icon, and an element that is no window, give none.
  const WindowId bare = Open(alpha, "bare", WindowType::Normal);
  AXUIElementRef bareElement = qvax::CreateElement(qvax::MakeEwmhWindowNode(bare));
  EXPECT_TRUE(qvax::WindowIconImage(bareElement).isNull());
  AXUIElementRef application = AXUIElementCreateApplication(alpha.pid);
  EXPECT_TRUE(qvax::WindowIconImage(application).isNull());
  CFRelease(bareElement);
  CFRelease(application);
}

}  // namespace
