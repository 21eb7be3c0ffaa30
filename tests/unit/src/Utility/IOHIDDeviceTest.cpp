#include <gtest/gtest.h>

#include <string>

#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFPropertyList.h"
#include "Utility/IOHIDDevice.h"
#include "support/CFStringTestSupport.h"
#include "support/XLogTestSupport.h"

namespace {

const char kTable[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>0x0009</key><dict><key>Name</key><string>Button</string><key>*</key><string>Button %d:B%d</string>
    <key>0x0001</key><string>Trigger</string></dict>
  <key>0x0007</key><dict><key>Name</key><string>Keyboard</string>
    <key>0x0004</key><string>Keyboard a and A:A</string><key>0x0058</key><string>Keypad Enter:Enter</string>
    <key>0x0029</key><string>Escape</string></dict>
  <key>0x0001</key><dict><key>Name</key><string>Generic Desktop</string><key>0x0005</key><string>Game Pad:Pad</string></dict>
  <key>0x000C</key><dict><key>0x00E2</key><string>Mute</string></dict>
  <key>0x1234:0x5678</key><dict><key>Offset</key><integer>2</integer>
    <key>0x000A:0x0001</key><string>Red Button</string></dict>
  <key>0x1234:0x9999</key><dict><key>See</key><string>0x1234:0x5678</string></dict>
</dict></plist>)";

std::string Take(CFStringRef text) {
  CFContainer<CFStringRef> held(text);
  return text ? XTestUTF8(text) : std::string("(null)");
}

class IOHIDDeviceTest : public XLogTest {
 protected:
  void SetUp() override {
    XLogTest::SetUp();
    CFContainer<CFDataRef> data(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(kTable), sizeof kTable - 1));
    mTable.Adopt(static_cast<CFDictionaryRef>(
        CFPropertyListCreateFromXMLData(nullptr, data.Get(), kCFPropertyListImmutable, nullptr)));
    ASSERT_TRUE(mTable.IsValid());
    IOHIDDevice::SetUsageTableForTesting(mTable.Get());
  }
  void TearDown() override {
    IOHIDDevice::SetUsageTableForTesting(nullptr);
    XLogTest::TearDown();
  }
  CFContainer<CFDictionaryRef> mTable;
};

TEST_F(IOHIDDeviceTest, UsageNamesComeFromTheirEntryTheirPagesFormatOrTheirNumber) {
  const struct {
    UInt32 page, usage;
    bool isShort;
    const char* expected;
  } cases[] = {
      {9, 3, false, "Button 3"}, {9, 3, true, "B3"},        {9, 1, false, "Trigger"}, {9, 1, true, "B1"},
      {7, 4, false, "Keyboard a and A"}, {7, 4, true, "A"}, {7, 0x29, true, "#41"},   {0x20, 7, false, "#7"},
      {0x10009, 3, true, "B3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + ":" + std::to_string(c.usage) + (c.isShort ? " short" : " long"));
    EXPECT_EQ(Take(IOHIDDevice::CopyUsageName(c.page, c.usage, c.isShort)), c.expected);
  }
}

TEST_F(IOHIDDeviceTest, DescriptionsSayThePageUnlessTheNameDoes) {
  EXPECT_EQ(Take(IOHIDDevice::CopyUsageDescription(7, 4)), "Keyboard a and A");
  EXPECT_EQ(Take(IOHIDDevice::CopyUsageDescription(7, 0x58)), "Keypad Enter");
  EXPECT_EQ(Take(IOHIDDevice::CopyUsageDescription(9, 2)), "Button 2");
  EXPECT_EQ(Take(IOHIDDevice::CopyUsageDescription(7, 0x29)), "Keyboard Escape");
  EXPECT_EQ(Take(IOHIDDevice::CopyUsageDescription(1, 5)), "Generic Desktop Game Pad");
  // A page without a name is its number.
  EXPECT_EQ(Take(IOHIDDevice::CopyUsagePageName(0x0C, nullptr)), "#000C");
  EXPECT_EQ(Take(IOHIDDevice::CopyUsagePageName(0x42, nullptr)), "#0042");
}

TEST_F(IOHIDDeviceTest, DevicesAndTheirOwnElementNames) {
  IOHIDDevice::DeviceFacts pad{0x1234, 0x5678, CFSTR("Arcade Pad"), 1, 5};
  IOHIDDevice::DeviceFacts nameless{0x1111, 0x1234, nullptr, 1, 5};
  IOHIDDevice::DeviceFacts seeing{0x1234, 0x9999, CFSTR("Arcade Pad 2"), 1, 5};
  EXPECT_EQ(Take(IOHIDDevice::CopyDeviceDescription(pad)), "Arcade Pad (Game Pad)");
  EXPECT_EQ(Take(IOHIDDevice::CopyDeviceDescription(nameless)), "product id 4660 (Game Pad)");
  // Cookie 12 less the offset 2, bit 1: the table's own name wins over the usage's.
  EXPECT_EQ(Take(IOHIDDevice::CopyElementDescription(pad, 9, 1, 12, 1, true)), "Red Button");
  EXPECT_EQ(Take(IOHIDDevice::CopyElementDescription(pad, 9, 1, 12, 1, false)), "Arcade Pad Red Button");
  EXPECT_EQ(Take(IOHIDDevice::CopyElementDescription(seeing, 9, 1, 12, 1, true)), "Red Button");
  EXPECT_EQ(Take(IOHIDDevice::CopyElementDescription(pad, 9, 2, 13, 1, true)), "B2");
  // The generic indicator is named by cookie and bit.
  EXPECT_EQ(Take(IOHIDDevice::CopyElementDescription(nameless, 8, 75, 12, 4, true)), "12x3");
  EXPECT_EQ(Take(IOHIDDevice::CopyElementDescription(nameless, 8, 75, 12, 6, true)), "12x1");
}

}  // namespace
