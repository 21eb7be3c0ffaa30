#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>
#include <string>

#include "CFMethods/CFContainer.h"
#include "HID/HidDevices.h"
#include "HID/HidReportDescriptor.h"
#include "Palette/DuplicateMacroPaletteController.h"
#include "Triggers/THIDTrigger.h"
#include "support/TriggerDictionaryTestSupport.h"
#include "support/EngineTestSupport.h"
#include "support/SimulatedKeyboardTestSupport.h"
#include "support/TriggerRunRecorder.h"

namespace {

using Strings = std::vector<std::string>;

// A game pad: eight buttons, then one byte whose bits are eight more buttons of one element
// (usage 0x20 of the button page), then an X axis.
const std::vector<uint8_t> kGamePad = {0x05, 0x01, 0x09, 0x05, 0xA1, 0x01, 0x05, 0x09, 0x19, 0x01, 0x29, 0x08,
                                       0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x09, 0x20,
                                       0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0x05,
                                       0x01, 0x09, 0x30, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x01, 0x81,
                                       0x02, 0xC0};
constexpr UInt32 kVendor = 0x1234, kProduct = 0x5678;

class THIDTriggerTest : public SimulatedKeyboardTest {
 protected:
  void SetUp() override {
    SimulatedKeyboardTest::SetUp();
    THIDTriggerManager::SetDeviceReadingForTesting(false);
    ASSERT_EQ(pipe(mPipe), 0);
    mDevice = std::make_unique<qvhid::HidDevice>(
        mPipe[0], qvhid::HidDeviceInfo{"/dev/hidraw-test", "Pad", kVendor, kProduct},
        qvhid::ParseReportDescriptor(kGamePad.data(), kGamePad.size()),
        [](const qvhid::HidDevice& device, const qvhid::HidElement& element, int64_t value) {
          Manager()->HandleDeviceValue(device, element, value);
        });
  }
  void TearDown() override {
    Manager()->HandleDeviceRemoved(*mDevice);
    mMacros.clear();
    mDevice.reset();
    close(mPipe[1]);
    THIDTriggerManager::SetDeviceReadingForTesting(true);
    SimulatedKeyboardTest::TearDown();
  }
  static THIDTriggerManager* Manager() {
    return dynamic_cast<THIDTriggerManager*>(TTriggerManagerDomain::GetManager(kTrigger_HID));
  }
  // The element of the device by its index, with one value bit.
  WatchedElement Element(UInt32 cookie, UInt32 bit) const {
    const qvhid::HidElement& e = mDevice->Descriptor().elements.at(cookie);
    WatchedElement w;
    w.vid = kVendor;
    w.pid = kProduct;
    w.dpage = 1;
    w.dusage = 5;
    w.epage = e.usagePage;
    w.eusage = e.usage;
    w.cookie = e.cookie;
    w.value = bit;
    return w;
  }
  THIDTrigger* Add(const char* name, const WatchedElement& element, THIDTrigger::FireType type = THIDTrigger::Pressed,
                   MMacro* into = nullptr) {
    auto* trigger = static_cast<THIDTrigger*>(TTriggerFactory(kTrigger_HID).CreateTrigger());
    trigger->SetElement(element);
    trigger->SetFireType(type);
    if (into) {
      into->AddTrigger(trigger);
      trigger->Register();
    } else {
      mMacros.push_back(NewMacroWithTrigger(name, trigger));
    }
    return trigger;
  }
  // Buttons 1 to 8, the byte of bit buttons, the axis.
  void Report(uint8_t buttons, uint8_t bits = 0, uint8_t axis = 0) {
    const uint8_t report[] = {buttons, bits, axis};
    ASSERT_EQ(write(mPipe[1], report, sizeof report), 3);
    // The device reads the report on the main loop.
    QElapsedTimer timer;
    timer.start();
    int waiting = 1;
    while (waiting > 0 && timer.elapsed() < 2000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      ioctl(mPipe[0], FIONREAD, &waiting);
    }
  }

  TriggerRunRecorder mRecorder;
  std::vector<std::unique_ptr<MMacro>> mMacros;
  std::unique_ptr<qvhid::HidDevice> mDevice;
  int mPipe[2] = {-1, -1};
};

TEST_F(THIDTriggerTest, AButtonFiresOnItsEdgesAndAxesNeverReachTheTriggers) {
  Add("press", Element(0, 1));
  Add("release", Element(1, 1), THIDTrigger::Released);
  Add("axis", Element(9, 1));
  Report(0x01);
  Report(0x01, 0, 0x01);  // only the axis moves: the button stays held
  Report(0x02, 0, 0x03);
  Report(0x00);
  Report(0x01);
  EXPECT_EQ(mRecorder.Macros(), (Strings{"press", "release", "press"}));
}

TEST_F(THIDTriggerTest, EachBitOfAnElementIsAButtonPressedOnlyWhenItComesOn) {
  Add("bit 1", Element(8, 1));
  Add("bit 4", Element(8, 4), THIDTrigger::Released);
  Add("bit 4 press", Element(8, 4));
  Report(0, 5);  // bits 1 and 4
  Report(0, 4);  // bit 1 let go, bit 4 held
  Report(0, 5);  // bit 1 again; bit 4 was held throughout
  Report(0, 0);
  EXPECT_EQ(mRecorder.Macros(), (Strings{"bit 1", "bit 4 press", "bit 1", "bit 4"}));
}

TEST_F(THIDTriggerTest, AHeldButtonRepeatsUntilReleasedOrItsDeviceGoes) {
  THIDTrigger* held = Add("held", Element(2, 1), THIDTrigger::WhileDown);
  Report(0x04);
  EXPECT_TRUE(held->IsTriggerEngaged());
  mClock->Advance(2.0);
  EXPECT_GE(mRecorder.runs.size(), 2u);
  Report(0x00);
  EXPECT_FALSE(held->IsTriggerEngaged());

  Report(0x04);
  ASSERT_TRUE(held->IsTriggerEngaged());
  Manager()->HandleDeviceRemoved(*mDevice);
  EXPECT_FALSE(held->IsTriggerEngaged());
}

TEST_F(THIDTriggerTest, ModifiersMustMatchWhenTheTriggerUsesThem) {
  THIDTrigger* plain = Add("plain", Element(0, 1));
  THIDTrigger* any = Add("any", Element(1, 1));
  any->SetUseModifiers(false);
  THIDTrigger* shifted = Add("shifted", Element(2, 1));
  shifted->SetModifiers(shiftKey);
  mSim->Input().PressKey(56);  // shift
  Report(0x07);
  Report(0x00);
  mSim->Input().ReleaseKey(56);
  Report(0x07);
  EXPECT_EQ(mRecorder.Macros(), (Strings{"any", "shifted", "plain", "any"}));
  (void)plain;
}

TEST_F(THIDTriggerTest, TwoMacrosOnOneButtonAreOfferedAndOneMacroBoundTwiceRunsOnce) {
  MMacro* twice = nullptr;
  Add("twice", Element(0, 1));
  twice = mMacros.back().get();
  Add("twice", Element(0, 1), THIDTrigger::Pressed, twice);
  Report(0x01);
  Report(0x00);
  EXPECT_EQ(mRecorder.Macros(), Strings{"twice"});
  // Two macros on the button: neither runs, the chooser offers both.
  Add("other", Element(0, 1));
  Report(0x01);
  EXPECT_EQ(mRecorder.runs.size(), 1u);
  DuplicateMacroPaletteController* chooser = DuplicateMacroPaletteController::OpenChooser();
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->Count(), 2);
  // Closed, so that it takes no hot key of the tests that follow.
  chooser->CloseWindow();
  Settle();
}

TEST_F(THIDTriggerTest, DictionariesNeedTheElementAndDefaultTheRest) {
  std::unique_ptr<THIDTrigger> trigger(static_cast<THIDTrigger*>(TTriggerFactory(kTrigger_HID).CreateTrigger()));
  trigger->SetElement(Element(8, 4));
  trigger->SetFireType(THIDTrigger::Released);
  CFContainer<CFMutableDictionaryRef> written(trigger->CreateDictionary());
  std::unique_ptr<TBaseTrigger> read(TBaseTrigger::CreateTriggerFromDictionary(written.Get()));
  EXPECT_EQ(read->Compare(trigger.get()), 0);
  CFContainer<CFMutableDictionaryRef> rewritten(read->CreateDictionary());
  EXPECT_TRUE(CFEqual(written.Get(), rewritten.Get()));

  CFContainer<CFMutableDictionaryRef> bare(CFDictionaryCreateMutableCopy(nullptr, 0, written.Get()));
  for (const char* key : {"UseModifiers", "ElementShortName", "FireType", "Modifiers"}) {
    CFCS cfKey(Text(key));
    CFDictionaryRemoveValue(bare.Get(), cfKey.Get());
  }
  std::unique_ptr<TBaseTrigger> defaults(TBaseTrigger::CreateTriggerFromDictionary(bare.Get()));
  auto* hid = dynamic_cast<THIDTrigger*>(defaults.get());
  ASSERT_NE(hid, nullptr);
  EXPECT_TRUE(hid->GetUseModifiers());
  EXPECT_EQ(hid->GetFireType(), THIDTrigger::Pressed);
  CFContainer<CFMutableDictionaryRef> again(hid->CreateDictionary());
  EXPECT_EQ(XTestUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(again.Get(), CFSTR("ElementShortName")))), "X");

  ExpectEachKeyRequired(written.Get(), {"ElementName", "ElementCookie", "ElementValue"});
}

}  // namespace

namespace {

// A boot keyboard: modifier bits and six key slots.
const std::vector<uint8_t> kKeyboard = {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7,
                                        0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x95, 0x06,
                                        0x75, 0x08, 0x15, 0x00, 0x25, 0x65, 0x05, 0x07, 0x19, 0x00, 0x29, 0x65,
                                        0x81, 0x00, 0xC0};

class THIDLearnTest : public THIDTriggerTest {
 protected:
  void TearDown() override {
    Manager()->StopLearning();
    THIDTriggerTest::TearDown();
  }
  void Learn() {
    Manager()->StartLearning([this](CFDictionaryRef element) {
      if (!element) {
        mAnswers.push_back("failure");
        return;
      }
      SInt32 cookie = -1, value = -1;
      CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(element, CFSTR("ElementCookie"))), kCFNumberSInt32Type, &cookie);
      CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(element, CFSTR("ElementValue"))), kCFNumberSInt32Type, &value);
      mAnswers.push_back("cookie " + std::to_string(cookie) + " bit " + std::to_string(value));
    });
  }
  Strings mAnswers;
};

TEST_F(THIDLearnTest, OneButtonPressedAndReleasedIsLearnedATenthOfASecondLater) {
  Learn();
  Report(0x00, 0x04);
  Report(0x00, 0x00);
  mClock->Advance(0.09);
  EXPECT_TRUE(mAnswers.empty());
  mClock->Advance(0.02);
  EXPECT_EQ(mAnswers, Strings{"cookie 8 bit 4"});
  // Learning goes on: two buttons let go together are no answer.
  Report(0x01);
  Report(0x03);
  Report(0x00);
  mClock->Advance(0.2);
  EXPECT_EQ(mAnswers, (Strings{"cookie 8 bit 4", "failure"}));
}

TEST_F(THIDLearnTest, WhileLearningTriggersRestAndWhatWasHeldIsReleased) {
  THIDTrigger* held = Add("held", Element(2, 1), THIDTrigger::WhileDown);
  Add("press", Element(0, 1));
  Report(0x04);
  ASSERT_TRUE(held->IsTriggerEngaged());
  Learn();
  EXPECT_FALSE(held->IsTriggerEngaged());
  const size_t runs = mRecorder.runs.size();
  Report(0x05);
  Report(0x00);
  mClock->Advance(1.0);
  EXPECT_EQ(mRecorder.runs.size(), runs);
  Manager()->StopLearning();
  Report(0x01);
  EXPECT_EQ(mRecorder.Macros().back(), "press");
}

TEST_F(THIDLearnTest, KeyboardsAreLeftOutOfLearning) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  qvhid::HidDevice keyboard(fds[0], qvhid::HidDeviceInfo{"/dev/hidraw-keys", "Keys", 0x0001, 0x0002},
                            qvhid::ParseReportDescriptor(kKeyboard.data(), kKeyboard.size()),
                            [](const qvhid::HidDevice& device, const qvhid::HidElement& element, int64_t value) {
                              Manager()->HandleDeviceValue(device, element, value);
                            });
  ASSERT_TRUE(keyboard.IsKeyboard());
  Learn();
  const uint8_t pressA[] = {0, 4, 0, 0, 0, 0, 0}, none[] = {0, 0, 0, 0, 0, 0, 0};
  keyboard.HandleReport(pressA, sizeof pressA);
  keyboard.HandleReport(none, sizeof none);
  mClock->Advance(0.5);
  EXPECT_TRUE(mAnswers.empty());
  close(fds[1]);
}

}  // namespace
