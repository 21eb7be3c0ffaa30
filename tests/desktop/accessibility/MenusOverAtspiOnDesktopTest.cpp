// A real program's menus over AT-SPI: the test client's menu bar is found by its pid, menu
// paths lead to their items (the ellipsis both ways, a submenu), an item's path is built back,
// key equivalents are read; a program that has stopped answering costs a bounded wait. The
// controls of its window, found from the window manager's window, answer their roles, titles
// and whether they are enabled.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Accessibility/AXUIElement.h"
#include "Accessibility/AtspiElements.h"
#include "Accessibility/EwmhElements.h"
#include "Utility/XAXMenuItemElement.h"
#include "desktop/x11/X11Desktop.h"
#include "support/DesktopTestSupport.h"

namespace {

using qvdesktop::test::ClientOptions;
using qvdesktop::test::RunFor;
using qvdesktop::test::TestClient;
using qvdesktop::test::WaitUntil;

class MenusOverAtspi : public ::testing::Test {
 protected:
  void SetUp() override {
    mClient = std::make_unique<TestClient>(ClientOptions({"Menus"}).MenuBar());
    ASSERT_NE(mClient->Window("Menus"), qvdesktop::kNoWindow);
    // The accessibility bus starts on demand and the program joins it a moment later.
    ASSERT_TRUE(WaitUntil([&] { return (mMenuBar = qvax::CreateAtspiMenuBar(mClient->Pid())) != nullptr; }, 20000))
        << "no menu bar over AT-SPI";
  }
  void TearDown() override {
    if (mMenuBar) CFRelease(mMenuBar);
    for (CFTypeRef value : mKept) CFRelease(value);
  }
  CFArrayRef Path(const std::vector<std::string>& inTitles) {
    std::vector<CFTypeRef> strings;
    for (const std::string& title : inTitles)
      strings.push_back(CFStringCreateWithCString(nullptr, title.c_str(), kCFStringEncodingUTF8));
    CFArrayRef path = CFArrayCreate(nullptr, strings.data(), CFIndex(strings.size()), &kCFTypeArrayCallBacks);
    for (CFTypeRef s : strings) CFRelease(s);
    mKept.push_back(path);
    return path;
  }
  AXUIElementRef Find(const std::vector<std::string>& inTitles) {
    AXUIElementRef item = XAXMenuItemElement::FindMenuItem(mMenuBar, Path(inTitles));
    if (item) mKept.push_back(item);
    return item;
  }
  static std::vector<std::string> Texts(CFArrayRef inArray) {
    std::vector<std::string> texts;
    for (CFIndex i = 0; inArray && i < CFArrayGetCount(inArray); ++i) {
      char buffer[128] = "";
      CFStringGetCString(static_cast<CFStringRef>(CFArrayGetValueAtIndex(inArray, i)), buffer, sizeof buffer,
                         kCFStringEncodingUTF8);
      texts.push_back(buffer);
    }
    return texts;
  }

  std::unique_ptr<TestClient> mClient;
  AXUIElementRef mMenuBar = nullptr;
  std::vector<CFTypeRef> mKept;
};

TEST_F(MenusOverAtspi, PathsLeadToItemsWhoseKeyEquivalentsAndPathsAreRead) {
  struct Case {
    std::vector<std::string> path;
    bool found;
    UInt32 modifiers;  // Carbon bits; Control is control
    UniChar character;
  };
  const Case cases[] = {
      {{"File", "Save"}, true, 0x1000, 'S'},
      {{"File", "Export\u2026"}, true, 0x1200, 'E'},
      {{"Edit", "Copy|Paste"}, true, 0x1000, 'C'},
      {{"File", "Recent", "Notes"}, true, 0, 0},
      {{"File", "Print"}, false, 0, 0},
      {{"Help", "About"}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.back());
    AXUIElementRef item = Find(c.path);
    ASSERT_EQ(item != nullptr, c.found);
    if (!item) continue;
    const XAXMenuItemElement element(item);
    UInt32 modifiers = 0;
    UniChar character = 0;
    EXPECT_EQ(element.GetCommandKey(modifiers, character), c.character != 0);
    EXPECT_EQ(modifiers, c.modifiers);
    EXPECT_EQ(character, c.character);
  }
  // The path of an item, built from the item upwards, leads back to it.
  const XAXMenuItemElement notes(Find({"File", "Recent", "Notes"}));
  CFArrayRef path = notes.CreateMenuPath();
  EXPECT_EQ(Texts(path), (std::vector<std::string>{"File", "Recent", "Notes"}));
  if (path) CFRelease(path);
}

TEST_F(MenusOverAtspi, AProgramThatStoppedAnsweringCostsABoundedWait) {
  AXUIElementRef save = Find({"File", "Save"});
  ASSERT_NE(save, nullptr);
  ASSERT_EQ(kill(mClient->Pid(), SIGSTOP), 0);
  const auto start = std::chrono::steady_clock::now();
  const XAXMenuItemElement element(save);
  UInt32 modifiers = 0;
  UniChar character = 0;
  EXPECT_FALSE(element.GetCommandKey(modifiers, character));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  kill(mClient->Pid(), SIGCONT);
  EXPECT_LT(seconds, 2.0);
  EXPECT_EQ(modifiers, 0u);
}

}  // namespace

namespace {

std::string TextOf(CFTypeRef inValue) {
  if (!inValue || CFGetTypeID(inValue) != CFStringGetTypeID()) return "<none>";
  char buffer[128] = "";
  CFStringGetCString(static_cast<CFStringRef>(inValue), buffer, sizeof buffer, kCFStringEncodingUTF8);
  return buffer;
}

std::string AttributeText(AXUIElementRef inElement, const char* inName) {
  CFStringRef name = CFStringCreateWithCString(nullptr, inName, kCFStringEncodingUTF8);
  CFTypeRef value = nullptr;
  const AXError error = AXUIElementCopyAttributeValue(inElement, name, &value);
  CFRelease(name);
  std::string text = "<error>";
  if (error == kAXErrorSuccess && value && CFGetTypeID(value) == CFBooleanGetTypeID())
    text = CFBooleanGetValue(static_cast<CFBooleanRef>(value)) ? "enabled" : "disabled";
  else if (error == kAXErrorSuccess)
    text = TextOf(value);
  if (value) CFRelease(value);
  return text;
}

// The client's window as the window manager lists it, on a desktop backend made current.
class WindowControlsOverAtspi : public MenusOverAtspi {
 protected:
  void SetUp() override {
    MenusOverAtspi::SetUp();
    std::string error;
    auto desktop = qvdesktop::x11::X11Desktop::Connect("", error);
    ASSERT_TRUE(desktop) << error;
    qvdesktop::Desktop* connected = desktop.get();
    mPrevious = qvdesktop::SetCurrentDesktop(std::move(desktop));
    const qvdesktop::WindowId window = mClient->Window("Menus");
    ASSERT_TRUE(WaitUntil([&] { return connected->GetWindowList().Window(window).has_value(); }, 5000));
    mWindow = qvax::CreateElement(qvax::MakeEwmhWindowNode(window));
  }
  void TearDown() override {
    if (mWindow) CFRelease(mWindow);
    qvdesktop::SetCurrentDesktop(std::move(mPrevious));
    MenusOverAtspi::TearDown();
  }

  AXUIElementRef mWindow = nullptr;
  std::unique_ptr<qvdesktop::Desktop> mPrevious;
};

TEST_F(WindowControlsOverAtspi, TheyAnswerTheirRolesTitlesAndWhetherTheyAreEnabled) {
  CFTypeRef children = nullptr;
  EXPECT_EQ(AXUIElementCopyAttributeValue(mWindow, CFSTR("AXChildren"), &children), kAXErrorSuccess);
  std::vector<std::string> controls;
  for (CFIndex i = 0; children && i < CFArrayGetCount(static_cast<CFArrayRef>(children)); ++i) {
    auto child = static_cast<AXUIElementRef>(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(children), i));
    const std::string role = AttributeText(child, "AXRole");
    if (role == "AXMenuBar") continue;
    controls.push_back(role + " " + AttributeText(child, "AXTitle") + " " + AttributeText(child, "AXEnabled"));
  }
  // The toggle button answers as a check box does.
  EXPECT_EQ(controls, (std::vector<std::string>{"AXButton OK disabled", "AXCheckBox Bold enabled", "AXButton Done enabled",
                                                "AXCheckBox Wrap enabled", "AXRadioButton Small enabled"}));
  if (children) CFRelease(children);
}

TEST_F(WindowControlsOverAtspi, AProgramThatStoppedAnsweringCostsABoundedWait) {
  ASSERT_EQ(kill(mClient->Pid(), SIGSTOP), 0);
  const auto start = std::chrono::steady_clock::now();
  CFTypeRef children = nullptr;
  const AXError error = AXUIElementCopyAttributeValue(mWindow, CFSTR("AXChildren"), &children);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  kill(mClient->Pid(), SIGCONT);
  EXPECT_LT(seconds, 2.0);
  EXPECT_NE(error, kAXErrorSuccess);
  if (children) CFRelease(children);
}

}  // namespace
