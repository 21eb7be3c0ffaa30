#include <gtest/gtest.h>

#include <filesystem>

#include "Actions/TimeSavedHolder.h"
#include "CoreFoundation/CFNumber.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/ZXPreferences.h"
#include "support/EngineTestSupport.h"
#include "support/NotificationTestSupport.h"

namespace {

class TimeSavedHolderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    mObserver.Observe("ZX_TimeSavedUpdated");
    RoundTripToBus();
  }

  // The stored totals; NaN when missing.
  static float Stored(const PrefID& pref) {
    float value = 0;
    return ZXPreferences::GetFloat(pref, &value, 0) == noErr ? value : NAN;
  }
  std::string EngineDomainPath() const { return mRoot + "/config/Quorvane/com.velmont.quorvane.engine.plist"; }

  // The announced totals, after giving the bus time to deliver them.
  std::vector<float> Announced(size_t expected) {
    PumpUntil([&] { return mObserver.mReceived.size() >= expected; }, 2000);
    PumpFor(50);
    std::vector<float> totals;
    for (const ReceivedNotification& r : mObserver.mReceived) {
      CFNumberRef number = r.userInfo.Get() ? static_cast<CFNumberRef>(CFDictionaryGetValue(r.userInfo.Get(), CFSTR("TimeSaved")))
                                            : nullptr;
      float value = NAN;
      if (number && CFGetTypeID(number) == CFNumberGetTypeID()) CFNumberGetValue(number, kCFNumberFloat32Type, &value);
      totals.push_back(value);
    }
    return totals;
  }

  RecordingObserver mObserver;
};

TEST_F(TimeSavedHolderTest, TheFirstSecondsAreStoredAndAnnouncedWithinTenSeconds) {
  AddTimeSaved(2.0f);
  AdvanceTo(9.9);
  EXPECT_FALSE(std::filesystem::exists(EngineDomainPath()));
  AdvanceTo(10.0);
  EXPECT_FLOAT_EQ(Stored(kPref_TimeSaved), 2.0f);
  EXPECT_FLOAT_EQ(Stored(kPref_TimeSavedV4), 2.0f);
  EXPECT_EQ(Announced(1), std::vector<float>{2.0f});
}

TEST_F(TimeSavedHolderTest, TheTwoTotalsStartFromTheirOwnStoredValues) {
  ASSERT_TRUE(ZXPreferences::SetFloat(kPref_TimeSaved, 100.0f));
  AddTimeSaved(5.0f);
  TimeSavedHolder::SaveNow();
  EXPECT_FLOAT_EQ(Stored(kPref_TimeSaved), 105.0f);
  EXPECT_FLOAT_EQ(Stored(kPref_TimeSavedV4), 5.0f);
}

TEST_F(TimeSavedHolderTest, NothingIsWrittenOrAnnouncedWhileNothingChanged) {
  TimeSavedHolder::SaveNow();  // no holder yet: nothing at all
  AdvanceTo(30.0);
  EXPECT_FALSE(std::filesystem::exists(EngineDomainPath()));
  EXPECT_TRUE(Announced(0).empty());

  AddTimeSaved(1.0f);
  AdvanceTo(40.0);
  ASSERT_EQ(Announced(1).size(), 1u);
  const auto written = std::filesystem::last_write_time(EngineDomainPath());
  AdvanceTo(100.0);
  EXPECT_EQ(std::filesystem::last_write_time(EngineDomainPath()), written);
  EXPECT_EQ(Announced(1).size(), 1u);
}

TEST_F(TimeSavedHolderTest, ChangesAreSavedAtMostEveryTenSeconds) {
  AddTimeSaved(1.0f);  // saved at 10 s
  AdvanceTo(12.0);
  AddTimeSaved(1.0f);  // saved ten seconds after this change
  AdvanceTo(13.0);
  AddTimeSaved(1.0f);  // joins the same save
  AdvanceTo(21.9);
  EXPECT_FLOAT_EQ(Stored(kPref_TimeSaved), 1.0f);
  AdvanceTo(22.0);
  EXPECT_FLOAT_EQ(Stored(kPref_TimeSaved), 3.0f);
  EXPECT_EQ(Announced(2), (std::vector<float>{1.0f, 3.0f}));
}

TEST_F(TimeSavedHolderTest, SaveNowSavesAndAnnouncesAtOnce) {
  AddTimeSaved(-0.5f);  // counted like any other value
  AddTimeSaved(3.0f);
  TimeSavedHolder::SaveNow();
  EXPECT_FLOAT_EQ(Stored(kPref_TimeSaved), 2.5f);
  EXPECT_EQ(Announced(1), std::vector<float>{2.5f});
}

}  // namespace
