#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <string>
#include <vector>

#include "HID/HidDevices.h"
#include "HID/HidReportDescriptor.h"

namespace qvhid {
namespace {

// A boot keyboard: eight modifier bits, a reserved byte, six key slots (an array of usages 0 to
// 101), and five LED outputs with their padding.
const std::vector<uint8_t> kKeyboard = {
    0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15, 0x00, 0x25, 0x01,
    0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x95, 0x01, 0x75, 0x08, 0x81, 0x01, 0x95, 0x05, 0x75, 0x01,
    0x05, 0x08, 0x19, 0x01, 0x29, 0x05, 0x91, 0x02, 0x95, 0x01, 0x75, 0x03, 0x91, 0x01, 0x95, 0x06,
    0x75, 0x08, 0x15, 0x00, 0x25, 0x65, 0x05, 0x07, 0x19, 0x00, 0x29, 0x65, 0x81, 0x00, 0xC0};

// A game pad: report 1 with two axes (X, Y, signed bytes) and eight buttons.
const std::vector<uint8_t> kGamePad = {
    0x05, 0x01, 0x09, 0x05, 0xA1, 0x01, 0x85, 0x01, 0x09, 0x30, 0x09, 0x31, 0x15, 0x81, 0x25, 0x7F,
    0x75, 0x08, 0x95, 0x02, 0x81, 0x02, 0x05, 0x09, 0x19, 0x01, 0x29, 0x08, 0x15, 0x00, 0x25, 0x01,
    0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0xC0};

// A five-button mouse: buttons, three bits of padding, relative X, Y and wheel.
const std::vector<uint8_t> kMouse = {
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00, 0x05, 0x09, 0x19, 0x01, 0x29, 0x05,
    0x15, 0x00, 0x25, 0x01, 0x95, 0x05, 0x75, 0x01, 0x81, 0x02, 0x95, 0x01, 0x75, 0x03, 0x81, 0x01,
    0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x09, 0x38, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x03,
    0x81, 0x06, 0xC0, 0xC0};

HidDescriptor Parse(const std::vector<uint8_t>& bytes) { return ParseReportDescriptor(bytes.data(), bytes.size()); }

const HidElement* Find(const HidDescriptor& d, uint16_t page, uint16_t usage) {
  for (const HidElement& e : d.elements)
    if (e.usagePage == page && e.usage == usage) return &e;
  return nullptr;
}

std::vector<std::string> Changes(const HidDescriptor& d, const std::vector<uint8_t>& report) {
  std::vector<std::string> changes;
  for (const auto& [cookie, value] : ReadReport(d, report.data(), report.size()))
    if (value != 0)
      changes.push_back(std::to_string(d.elements[cookie].usagePage) + ":" + std::to_string(d.elements[cookie].usage) +
                        "=" + std::to_string(value));
  return changes;
}

TEST(HidReportDescriptorTest, AKeyboardsModifiersAreBitsAndItsKeysAnArray) {
  const HidDescriptor d = Parse(kKeyboard);
  EXPECT_EQ(d.usagePage, 1);
  EXPECT_EQ(d.usage, 6);
  EXPECT_FALSE(d.numberedReports);
  const HidElement* leftShift = Find(d, 7, 0xE1);
  ASSERT_NE(leftShift, nullptr);
  EXPECT_EQ(leftShift->bitOffset, 1u);
  EXPECT_FALSE(leftShift->isArray());
  const HidElement* a = Find(d, 7, 4);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->bitOffset, 16u);
  EXPECT_EQ(a->arrayCount, 6u);
  EXPECT_EQ(Find(d, 8, 1), nullptr) << "the LEDs are outputs";
  // Left shift held with A and C down (usages 4 and 6), in any slots.
  EXPECT_EQ(Changes(d, {0x02, 0x00, 0x06, 0x00, 0x04, 0x00, 0x00, 0x00}), (std::vector<std::string>{"7:225=1", "7:4=1", "7:6=1"}));
  // The cookies are the indices: stable, and distinct.
  for (size_t i = 0; i < d.elements.size(); ++i) EXPECT_EQ(d.elements[i].cookie, i);
}

TEST(HidReportDescriptorTest, AGamePadsReportIsNumberedAndItsAxesSigned) {
  const HidDescriptor d = Parse(kGamePad);
  EXPECT_TRUE(d.numberedReports);
  EXPECT_EQ(d.usage, 5);
  ASSERT_NE(Find(d, 9, 8), nullptr);
  EXPECT_EQ(Changes(d, {0x01, 0xFF, 0x05, 0x05}), (std::vector<std::string>{"1:48=-1", "1:49=5", "9:1=1", "9:3=1"}));
  EXPECT_TRUE(Changes(d, {0x02, 0xFF, 0x05, 0x05}).empty()) << "another report";
  EXPECT_EQ(Changes(d, {0x01, 0x00}), (std::vector<std::string>{})) << "too short for the buttons";
}

TEST(HidReportDescriptorTest, AMousesMovementsAreRelativeAndItsPaddingSkipped) {
  const HidDescriptor d = Parse(kMouse);
  const HidElement* x = Find(d, 1, 0x30);
  ASSERT_NE(x, nullptr);
  EXPECT_TRUE(x->relative);
  EXPECT_EQ(x->bitOffset, 8u);
  ASSERT_NE(Find(d, 9, 5), nullptr);
  EXPECT_FALSE(Find(d, 9, 5)->relative);
  EXPECT_EQ(Changes(d, {0x11, 0x00, 0x00, 0xFF}), (std::vector<std::string>{"9:1=1", "9:5=1", "1:56=-1"}));
}

TEST(HidReportDescriptorTest, MalformedDescriptorsGiveWhatWasReadBeforeTheFault) {
  std::vector<uint8_t> cut(kGamePad.begin(), kGamePad.begin() + 22);  // up to the axes' input item
  EXPECT_EQ(Parse(cut).elements.size(), 2u);
  cut.push_back(0x27);  // a four-byte item with no data
  EXPECT_EQ(Parse(cut).elements.size(), 2u);
  EXPECT_TRUE(Parse({}).elements.empty());
}

TEST(HidDeviceTest, ReportsThroughADescriptorGiveEachChangeOnce) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::vector<std::string> changes;
  HidDevice device(fds[0], {"/dev/hidraw-test", "Pad", 0x1234, 0x5678}, Parse(kGamePad),
                   [&](const HidDevice&, const HidElement& e, int64_t v) {
                     changes.push_back(std::to_string(e.usage) + "=" + std::to_string(v));
                   });
  auto send = [&](std::vector<uint8_t> report) {
    ASSERT_EQ(write(fds[1], report.data(), report.size()), static_cast<ssize_t>(report.size()));
    QElapsedTimer timer;
    timer.start();
    const size_t before = changes.size();
    while (changes.size() == before && timer.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  };
  send({0x01, 0x00, 0x00, 0x01});
  send({0x01, 0x00, 0x00, 0x03});
  send({0x01, 0x00, 0x00, 0x02});
  EXPECT_EQ(changes, (std::vector<std::string>{"1=1", "2=1", "1=0"}));
  close(fds[1]);
  QElapsedTimer timer;
  timer.start();
  while (!device.AtEnd() && timer.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_TRUE(device.AtEnd());
}

TEST(HidDevicesTest, APermissionRefusalNamesTheNodeAndTheRule) {
  const std::string hint = HidDevices::PermissionHint("/dev/hidraw7");
  EXPECT_NE(hint.find("/dev/hidraw7"), std::string::npos);
  EXPECT_NE(hint.find("TAG+=\"uaccess\""), std::string::npos);
}

}  // namespace
}  // namespace qvhid
