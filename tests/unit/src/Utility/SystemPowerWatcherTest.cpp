// Sleep and wake from logind's PrepareForSleep, here from a stand-in for logind on the session
// bus: only waking is announced, and only logind itself is heard.
#include <gmock/gmock.h>

#include "support/NotificationTestSupport.h"
#include "SystemServices/IOPowerManagement.h"
#include "Utility/SystemPowerWatcher.h"

namespace {

using ::testing::Contains;

class WakeObserver : public XNotificationCenter {
 public:
  WakeObserver() { AddObserver(CFSTR("ZX_SystemPowerWake")); }
  void HandleNotification(CFStringRef inName, CFDictionaryRef inUserInfo) override {
    ++wakes;
    XNotificationCenter::HandleNotification(inName, inUserInfo);
  }
  int wakes = 0;
};

class SystemPowerWatcherTest : public NotificationTest {
 protected:
  void SetUp() override {
    NotificationTest::SetUp();
    SetDebugPreference("<string>SystemPower</string>");
    XLogResetDebugLevelForTesting();
    qvservices::UseSessionBusForPowerEventsForTesting(true);
  }
  void TearDown() override {
    qvservices::UseSessionBusForPowerEventsForTesting(false);
    NotificationTest::TearDown();
  }
  static void SendPrepareForSleep(QDBusConnection& ioConnection, bool inStart) {
    QDBusMessage signal = QDBusMessage::createSignal("/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                                     "PrepareForSleep");
    signal << inStart;
    ioConnection.send(signal);
    RoundTripToBus(ioConnection);
  }
  size_t Count(const std::string& inMessage) {
    const std::vector<std::string> log = LogMessages();
    return std::count(log.begin(), log.end(), inMessage);
  }
};

TEST_F(SystemPowerWatcherTest, SleepIsLetThroughAndOnlyWakingIsAnnounced) {
  if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus";
  QDBusConnection logind = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-logind");
  ASSERT_TRUE(logind.registerService("org.freedesktop.login1"));
  QDBusConnection impostor = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "impostor");
  WakeObserver observer;
  StartSystemPowerWatcher();
  RoundTripToBus();

  SendPrepareForSleep(logind, true);
  ASSERT_TRUE(PumpUntil([&] { return Count("System Power Will Sleep") == 1; }));
  PumpFor(50);
  EXPECT_EQ(observer.wakes, 0);

  SendPrepareForSleep(logind, false);
  ASSERT_TRUE(PumpUntil([&] { return observer.wakes == 1; }));
  EXPECT_EQ(Count("System Power Wake Up"), 1u);
  EXPECT_THAT(LogMessages(), Contains(::testing::StartsWith("messageType e0000300, arg ")));

  // The same signal from a sender that is not logind changes nothing.
  SendPrepareForSleep(impostor, false);
  PumpFor(100);
  EXPECT_EQ(observer.wakes, 1);

  StopSystemPowerWatcher();
  SendPrepareForSleep(logind, false);
  PumpFor(100);
  EXPECT_EQ(observer.wakes, 1);
  QDBusConnection::disconnectFromBus("impostor");
  QDBusConnection::disconnectFromBus("fake-logind");
}

TEST_F(SystemPowerWatcherTest, StartingTwiceOrStoppingTwiceOnlyLogs) {
  StartSystemPowerWatcher();
  StartSystemPowerWatcher();
  StopSystemPowerWatcher();
  StopSystemPowerWatcher();
  const std::vector<std::string> log = LogMessages();
  const auto assertions = [&](const char* inCondition) {
    return std::count_if(log.begin(), log.end(), [&](const std::string& m) {
      return m.find(std::string("Assertion Failed: ") + inCondition + ",") == 0;
    });
  };
  EXPECT_EQ(assertions("!gRootPort"), 1);
  EXPECT_EQ(assertions("gRootPort"), 1);
}

}  // namespace
