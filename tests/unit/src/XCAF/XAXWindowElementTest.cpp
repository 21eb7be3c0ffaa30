// Element holders and window elements against elements the test makes: the main-window test
// with its fall-back, missing attributes, the window list of an application that refuses to
// list them, the holder's reference counting, and the title of an application that has gone.
#include <gtest/gtest.h>

#include "XCAF/XAXApplicationElement.h"
#include "XCAF/XAXWindowElement.h"
#include "XCAF/XAXWindowElementList.h"
#include "XCAF/XException.h"
#include "support/FakeAccessibilityTree.h"

namespace {

using qvtest::FakeElementNode;
using qvtest::NewFakeElement;

TEST(XAXWindowElementTest, MainAndMinimisedReadTheirAttributesWithTheFallBacks) {
  struct Case {
    int main;     // -1 missing, else the value
    int focused;  // likewise
    bool expected;
  };
  const Case cases[] = {
      {-1, 1, true}, {-1, 0, false}, {0, 1, false}, {1, 0, true}, {-1, -1, false},
  };
  for (const Case& c : cases) {
    auto node = NewFakeElement();
    if (c.main >= 0) node->SetBool("AXMain", c.main == 1);
    if (c.focused >= 0) node->SetBool("AXFocused", c.focused == 1);
    AXUIElementRef element = node->CreateElement();
    XAXWindowElement window(element);
    CFRelease(element);
    EXPECT_EQ(window.IsMain(), c.expected) << "main " << c.main << " focused " << c.focused;
    EXPECT_FALSE(window.IsMinimized());
  }
  // A value of another type counts as missing.
  auto odd = NewFakeElement();
  odd->SetString("AXMinimized", "yes").SetString("AXMain", "yes");
  AXUIElementRef element = odd->CreateElement();
  XAXWindowElement window(element);
  CFRelease(element);
  EXPECT_FALSE(window.IsMinimized());
  EXPECT_FALSE(window.IsMain());
  window.SetMain();
  window.PressCloseButton();  // it has none: nothing happens
  EXPECT_EQ(odd->sets, std::vector<std::string>{"AXMain"});
  EXPECT_TRUE(odd->actions.empty());
}

TEST(XAXWindowElementTest, AnApplicationThatRefusesItsWindowsListsNone) {
  auto refusing = NewFakeElement();
  auto odd = NewFakeElement();
  odd->SetString("AXWindows", "not an array");
  auto mixed = NewFakeElement();
  auto window = NewFakeElement();
  window->SetString("AXTitle", "doc");
  AXUIElementRef windowElement = window->CreateElement();
  const void* entries[] = {CFSTR("no element"), windowElement};
  CFArrayRef array = CFArrayCreate(nullptr, entries, 2, &kCFTypeArrayCallBacks);
  mixed->Set("AXWindows", array);
  CFRelease(array);
  CFRelease(windowElement);

  for (auto& [node, expected] : {std::pair{refusing, 0}, std::pair{odd, 0}, std::pair{mixed, 1}}) {
    AXUIElementRef element = node->CreateElement();
    const XAXWindowElementList list{XAXApplicationElement(element)};
    CFRelease(element);
    EXPECT_EQ(list.GetCount(), expected);
  }
}

TEST(XAXWindowElementTest, HoldersRetainTheirElementOnceAndSelfAssignmentChangesNothing) {
  auto node = NewFakeElement();
  AXUIElementRef element = node->CreateElement();
  {
    XAXWindowElement a(element);
    XAXWindowElement b(a);
    EXPECT_EQ(CFGetRetainCount(element), 3);
    a = a;
    b = a;
    EXPECT_EQ(CFGetRetainCount(element), 3);
    EXPECT_TRUE(a.IsEqual(b));
  }
  EXPECT_EQ(CFGetRetainCount(element), 1);
  CFRelease(element);
}

TEST(XAXWindowElementTest, TheTitleOfAnApplicationThatHasGoneIsAnException) {
  auto node = NewFakeElement();
  node->pid = 999999;  // no such process
  AXUIElementRef element = node->CreateElement();
  const XAXApplicationElement application(element);
  CFRelease(element);
  EXPECT_THROW(CFRelease(application.CopyTitle()), XException);
}

}  // namespace
