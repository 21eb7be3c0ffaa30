// Menu paths against a small accessibility tree made by the test: finding an item by its path
// (alternatives, the ellipsis both ways, a level known by its description, descents that end),
// building an item's path, and reading key equivalents into Carbon modifiers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utility/XAXMenuBar.h"
#include "Utility/XAXMenuItemElement.h"
#include "support/FakeAccessibilityTree.h"

namespace {

using qvtest::FakeElementNode;

// The tree:
//   application > menu bar > File > menu > Save As…, Open..., Zoom, Minimize, [], "",
//                                          (untitled, "Bluetooth") > menu > Turn Off
//                          > Edit > (two menus)
//                          > View (no menu)
class XAXMenuItemElementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mApplication = qvtest::NewFakeElement();
    mApplication->SetString("AXRole", "AXApplication");
    mMenuBar = mApplication->AddChild();
    mMenuBar->SetString("AXRole", "AXMenuBar");
    auto file = Item(*mMenuBar, "AXMenuBarItem", "File");
    auto fileMenu = Menu(*file);
    for (const char* title : {"Save As\u2026", "Open...", "Zoom", "Minimize", "[]", ""}) Item(*fileMenu, "AXMenuItem", title);
    auto bluetooth = fileMenu->AddChild();
    bluetooth->SetString("AXRole", "AXMenuItem").SetString("AXDescription", "Bluetooth");
    mTurnOff = Item(*Menu(*bluetooth), "AXMenuItem", "Turn Off");
    auto edit = Item(*mMenuBar, "AXMenuBarItem", "Edit");
    Item(*Menu(*edit), "AXMenuItem", "Copy");
    Menu(*edit);
    Item(*mMenuBar, "AXMenuBarItem", "View")->SetString("AXDescription", "no menu");
    mApplication->Set("AXMenuBar", Element(*mMenuBar));
  }
  void TearDown() override {
    for (CFTypeRef element : mElements) CFRelease(element);
    mApplication->Set("AXMenuBar", nullptr);  // the tree's one cycle
  }

  std::shared_ptr<FakeElementNode> Item(FakeElementNode& inParent, const char* inRole, const char* inTitle) {
    auto item = inParent.AddChild();
    item->SetString("AXRole", inRole).SetString("AXTitle", inTitle);
    return item;
  }
  std::shared_ptr<FakeElementNode> Menu(FakeElementNode& inItem) {
    auto menu = inItem.AddChild();
    menu->SetString("AXRole", "AXMenu");
    return menu;
  }
  // Released at the end of the test.
  AXUIElementRef Element(FakeElementNode& inNode) {
    AXUIElementRef element = inNode.CreateElement();
    mElements.push_back(element);
    return element;
  }
  CFArrayRef Path(const std::vector<std::string>& inTitles) {
    std::vector<CFTypeRef> strings;
    for (const std::string& title : inTitles)
      strings.push_back(CFStringCreateWithCString(nullptr, title.c_str(), kCFStringEncodingUTF8));
    CFArrayRef path = CFArrayCreate(nullptr, strings.data(), CFIndex(strings.size()), &kCFTypeArrayCallBacks);
    for (CFTypeRef s : strings) CFRelease(s);
    mElements.push_back(path);
    return path;
  }
  static std::string TitleOf(AXUIElementRef inElement) {
    if (!inElement) return "<none>";
    XAXUIElement holder(inElement);
    CFStringRef title = holder.CopyTitle();
    if (!title) return "<untitled>";
    char buffer[128] = "";
    CFStringGetCString(title, buffer, sizeof buffer, kCFStringEncodingUTF8);
    CFRelease(title);
    return buffer;
  }
  std::vector<std::string> PathOf(FakeElementNode& inItem) {
    const XAXMenuItemElement item(Element(inItem));
    CFArrayRef path = item.CreateMenuPath();
    if (!path) return {"<none>"};
    std::vector<std::string> titles;
    for (CFIndex i = 0; i < CFArrayGetCount(path); ++i) {
      char buffer[128] = "";
      CFStringGetCString(static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, i)), buffer, sizeof buffer,
                         kCFStringEncodingUTF8);
      titles.push_back(buffer);
    }
    CFRelease(path);
    return titles;
  }

  std::shared_ptr<FakeElementNode> mApplication, mMenuBar, mTurnOff;
  std::vector<CFTypeRef> mElements;
};

TEST_F(XAXMenuItemElementTest, APathLeadsToItsItemOrToNothing) {
  struct Case {
    std::vector<std::string> path;
    const char* found;
  };
  const Case cases[] = {
      {{"File"}, "File"},  // one title: among the menu-bar items
      {{"File", "Save As..."}, "Save As\u2026"},
      {{"File", "Open\u2026"}, "Open..."},
      {{"File", "Close|Minimize"}, "Minimize"},
      {{"File", "[Bluetooth]", "Turn Off"}, "Turn Off"},
      {{"File", "[]"}, "[]"},  // two characters: a title, not a description
      {{"File", "Save"}, "<none>"},
      {{"Edit", "Copy"}, "<none>"},  // a level with two menus ends the descent
      {{"View", "Anything"}, "<none>"},
      {{"[no menu]"}, "<none>"},  // a titled item is never tried by its description
      {{}, "<none>"},
  };
  std::unique_ptr<XAXMenuBar> bar(XAXMenuBar::CreateForApplication(XAXApplicationElement(Element(*mApplication))));
  ASSERT_NE(bar, nullptr);
  for (const Case& c : cases) {
    AXUIElementRef item = bar->FindMenuItem(Path(c.path));
    EXPECT_EQ(TitleOf(item), c.found) << (c.path.empty() ? "" : c.path.back());
    if (item) CFRelease(item);
  }
  EXPECT_EQ(bar->FindMenuItem(nullptr), nullptr);
  EXPECT_EQ(XAXMenuItemElement::FindMenuItem(bar->GetElementRef(), reinterpret_cast<CFArrayRef>(CFSTR("File"))), nullptr);
  // Every element the walks retained has been let go again.
  EXPECT_EQ(CFGetRetainCount(bar->GetElementRef()), 3);
}

TEST_F(XAXMenuItemElementTest, AnItemsPathRunsFromTheMenuBarItemDown) {
  EXPECT_EQ(PathOf(*mTurnOff), (std::vector<std::string>{"File", "[Bluetooth]", "Turn Off"}));
  // An item of a menu that hangs below no menu bar (a contextual menu) has no path.
  auto contextual = qvtest::NewFakeElement();
  contextual->SetString("AXRole", "AXMenu");
  auto loose = Item(*contextual, "AXMenuItem", "Paste");
  EXPECT_EQ(PathOf(*loose), std::vector<std::string>{"<none>"});
}

TEST_F(XAXMenuItemElementTest, KeyEquivalentsBecomeCarbonModifiers) {
  struct Case {
    const char* character;  // nullptr: none
    long long mask;         // -1: none
    bool has;
    UInt32 modifiers;
  };
  const Case cases[] = {
      {"s", 0, true, 0x0100},  {"s", 1, true, 0x0300}, {"s", 6, true, 0x1900},
      {"s", 8, true, 0},       {"s", 12, true, 0x1000}, {"s", -1, true, 0},
      {"", 0, false, 0},       {nullptr, 0, false, 0},
  };
  for (const Case& c : cases) {
    auto node = qvtest::NewFakeElement();
    if (c.character) node->SetString("AXMenuItemCmdChar", c.character);
    if (c.mask >= 0) node->SetNumber("AXMenuItemCmdModifiers", c.mask);
    const XAXMenuItemElement item(Element(*node));
    UInt32 modifiers = 0xFFFF;
    UniChar character = 0;
    EXPECT_EQ(item.GetCommandKey(modifiers, character), c.has) << c.mask;
    EXPECT_EQ(modifiers, c.has ? c.modifiers : 0u) << c.mask;
    if (c.has) EXPECT_EQ(character, UniChar('s'));
  }
}

}  // namespace
