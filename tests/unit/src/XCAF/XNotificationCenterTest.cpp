// Observers, posts and delayed posts within one program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "support/FreshApplicationProcess.h"
#include "CoreFoundation/CFUUID.h"
#include "support/NotificationTestSupport.h"
#include "CoreFoundation/RunLoop.h"
#include "XCAF/XException.h"
#include "XCAF/XNotificationNames.h"

namespace {

using XNotificationCenterTest = NotificationTest;

TEST_F(XNotificationCenterTest, RemovingANameEndsEveryRegistrationOfItAndOnlyThose) {
  const QString a = UniqueNotificationName("A"), b = UniqueNotificationName("B");
  RecordingObserver observer;
  observer.Observe(a);
  observer.Observe(a);
  observer.Observe(b);
  EXPECT_EQ(observer.Registered(), QStringList({a, a, b}));

  Post(a);
  ASSERT_TRUE(PumpUntil([&] { return observer.mReceived.size() == 1; }));
  observer.RemoveObserver(CFName(a).Get());
  EXPECT_EQ(observer.Registered(), QStringList({b}));
  Post(a);
  Post(b);
  ASSERT_TRUE(PumpUntil([&] { return observer.Names().contains(b); }));
  PumpFor(100);
  // The name added twice was heard once.
  EXPECT_EQ(observer.Names(), QStringList({a, b}));
}

TEST_F(XNotificationCenterTest, ADestroyedObserverHearsNothingMoreNotEvenWhatWasAlreadyOnItsWay) {
  const QString x = UniqueNotificationName("X"), y = UniqueNotificationName("Y"), z = UniqueNotificationName("Z");
  auto doomed = std::make_unique<RecordingObserver>();
  for (const QString& name : {x, y, z}) doomed->Observe(name);
  RecordingObserver witness;
  witness.Observe(z);

  for (const QString& name : {x, y, z}) Post(name);
  doomed.reset();  // before the main loop delivers anything
  ASSERT_TRUE(PumpUntil([&] { return witness.mReceived.size() == 1; }));
  for (const QString& name : {x, y, z}) Post(name);
  ASSERT_TRUE(PumpUntil([&] { return witness.mReceived.size() == 2; }));
  PumpFor(100);  // the bus echo of these posts, had it been delivered
  EXPECT_EQ(witness.Names(), QStringList({z, z}));
}

TEST_F(XNotificationCenterTest, OwnPostsArriveOnceInPostingOrderAndNamesOfTheEngineStayOffTheBus) {
  const QString first = UniqueNotificationName("First"), last = UniqueNotificationName("Last");
  const char* withinEngine = "ZX_ClipDataChanged";
  NotifyHelper bus({"listen-raw", last});
  ASSERT_FALSE(bus.WaitForLine("ready").isEmpty());
  RecordingObserver observer;
  for (const QString& name : {first, QString(withinEngine), last}) observer.Observe(name);
  RoundTripToBus();

  Post(first);
  Post(withinEngine);
  Post(last);
  ASSERT_FALSE(bus.WaitForLine("signal " + last).isEmpty());
  // The bus has sent this program the echo of every post before it answers.
  RoundTripToBus();
  PumpFor(50);
  EXPECT_EQ(observer.Names(), QStringList({first, withinEngine, last}));
  // Other test programs post on the same bus at the same time.
  QStringList ours;
  for (const QString& line : bus.FinishAndReadLines())
    for (const QString& name : {first, QString(withinEngine), last})
      if (line == "signal " + name) ours << name;
  EXPECT_EQ(ours, QStringList({first, last}));
}

TEST_F(XNotificationCenterTest, DelayedPostKeepsACopyOfTheUserInfoAndFiresOnce) {
  qvcf::ManualRunLoopClock clock;
  const QString name = UniqueNotificationName("Delayed");
  RecordingObserver observer;
  observer.Observe(name);

  CFContainer<CFDictionaryRef> original(CreateStringDictionary("Key", "Value"));
  CFMutableDictionaryRef userInfo = CFDictionaryCreateMutableCopy(nullptr, 0, original.Get());
  XNotificationCenter::PostNotificationDelayed(CFName(name).Get(), userInfo, 5.0);
  CFDictionaryRemoveAllValues(userInfo);
  CFRelease(userInfo);

  clock.Advance(4.9);
  PumpFor(50);
  EXPECT_TRUE(observer.mReceived.empty());
  clock.Advance(0.2);
  ASSERT_TRUE(PumpUntil([&] { return !observer.mReceived.empty(); }));
  EXPECT_EQ(observer.mReceived[0].Value("Key"), "Value");
  clock.Advance(10.0);
  PumpFor(50);
  EXPECT_EQ(observer.mReceived.size(), 1u);
  EXPECT_EQ(clock.ScheduledTimerCount(), 0u);
}

TEST_F(XNotificationCenterTest, AThrowingHandlerIsLoggedAndTheOtherObserversStillHear) {
  class Thrower : public XNotificationCenter {
   public:
    void HandleNotification(CFStringRef, CFDictionaryRef) override { XThrow(CFSTR("handler broke"), 7); }
  };
  const QString name = UniqueNotificationName("Throws");
  Thrower thrower;
  thrower.AddObserver(CFName(name).Get());
  RecordingObserver observer;
  observer.Observe(name);

  Post(name);
  ASSERT_TRUE(PumpUntil([&] { return !observer.mReceived.empty(); }));
  const std::vector<std::string> log = LogMessages();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("WARNING: Uncaught Exception in XNotificationCenterCallback: handler broke, ", 0), 0u) << log[0];
}

TEST_F(XNotificationCenterTest, UserInfoThatIsNoPropertyListIsNotPosted) {
  const QString name = UniqueNotificationName("NotAPlist");
  RecordingObserver observer;
  observer.Observe(name);
  CFMutableDictionaryRef userInfo =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFUUIDRef uuid = CFUUIDCreate(nullptr);
  CFDictionarySetValue(userInfo, CFSTR("UUID"), uuid);

  Post(name, userInfo);
  CFRelease(uuid);
  CFRelease(userInfo);
  PumpFor(100);
  EXPECT_TRUE(observer.mReceived.empty());
  const std::vector<std::string> log = LogMessages();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("not posted: its user information is not a property list"), std::string::npos) << log[0];
}

TEST_F(XNotificationCenterTest, SelectorObserversByNameEndWithTheirObject) {
  const QString a = UniqueNotificationName("SelA"), b = UniqueNotificationName("SelB");
  QStringList heard;
  auto controller = std::make_unique<QObject>();
  AddNSNotificationObserver(controller.get(), [&](CFStringRef name, CFDictionaryRef) { heard << "old " + QStringFromCFString(name); }, CFName(a).Get());
  AddNSNotificationObserver(controller.get(), [&](CFStringRef name, CFDictionaryRef) { heard << QStringFromCFString(name); }, CFName(a).Get());
  AddNSNotificationObserver(controller.get(), [&](CFStringRef name, CFDictionaryRef) { heard << QStringFromCFString(name); }, CFName(b).Get());

  Post(a);
  Post(b);
  ASSERT_TRUE(PumpUntil([&] { return heard.size() == 2; }));
  EXPECT_EQ(heard, QStringList({a, b}));  // the second selector for a replaced the first

  RemoveNSNotificationObserverForName(controller.get(), CFName(a).Get());
  Post(a);
  Post(b);
  ASSERT_TRUE(PumpUntil([&] { return heard.size() == 3; }));
  EXPECT_EQ(heard.last(), b);

  Post(b);
  controller.reset();
  PumpFor(100);
  EXPECT_EQ(heard.size(), 3);
}

TEST(XNotificationCenterAcrossApplicationsTest, APostLeftUndeliveredWithTheApplicationHoldsUpNoLaterOne) {
  RunWithoutTheSharedApplication([] {
    int argc = 1;
    char name[] = "tests";
    char* argv[] = {name, nullptr};
    const QString first = UniqueNotificationName("Left"), second = UniqueNotificationName("Later");
    RecordingObserver observer;
    {
      QCoreApplication app(argc, argv);
      observer.Observe(first);
      observer.Observe(second);
      Post(first);
    }
    QCoreApplication app(argc, argv);
    Post(second);
    ASSERT_TRUE(PumpUntil([&] { return observer.Names().contains(second); }));
  });
}

struct RouteCase {
  const char* name;
  bool inProcess;
  bool sameUserOnly;
};

TEST(XNotificationNamesTest, EachNameTakesTheRouteOfItsDirectionAndEffect) {
  const RouteCase cases[] = {
      {"ZX_DoExecuteActions", false, true},  {"ZX_QuitEngine", false, true},
      {"ZX_LoadMacros", false, true},        {"WatchForHIDTriggers", false, true},
      {"GotHIDTriggers", false, true},       {"ZX_QuitEditor", false, true},
      {"ZX_TimeSavedUpdated", false, false}, {"GotHIDTriggerFailure", false, false},
      {"ZX_ClipDataChanged", true, true},    {"ZX_HotKeyTriggerPressed", true, true},
      // Observed by the engine, posted only by other programs; the load request only by the editor.
      {"ZX_LoadClipData", false, true},      {"ZX_ClearTypedStringSequenceAndNextKey", false, true},
      // Not the system's: heard from this user only.
      {"SomeoneElsesName", false, true},     {"zx_quitengine", false, true},
  };
  for (const RouteCase& c : cases) {
    const qvnotify::NotificationRoute route = XNotificationRoute(CFName(c.name).Get());
    EXPECT_EQ(route.inProcess, c.inProcess) << c.name;
    EXPECT_EQ(route.sameUserOnly, c.sameUserOnly) << c.name;
    const bool editorOnly = std::string(c.name) == "ZX_LoadClipData";
    EXPECT_EQ(route.senderMustOwn ? std::string(route.senderMustOwn) : std::string(),
              editorOnly ? "com.velmont.quorvane.editor" : "")
        << c.name;
  }
}

}  // namespace
