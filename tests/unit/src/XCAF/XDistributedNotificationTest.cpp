// Notifications between programs on a real session bus, with real second processes.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>

#include "CoreFoundation/RunLoop.h"
#include "Notifications/BoundedDropLog.h"
#include "support/NotificationTestSupport.h"

namespace {

using XDistributedNotificationTest = NotificationTest;

TEST_F(XDistributedNotificationTest, AnotherProgramsPostReachesThisProgramWithItsUserInfo) {
  const QString name = UniqueNotificationName("FromEditor");
  RecordingObserver engine;  // no window, never active: a background program
  engine.Observe(name);
  RoundTripToBus();

  NotifyHelper editor({"post", name + ":Actions=run now,Count=2"});
  ASSERT_FALSE(editor.WaitForLine("posted").isEmpty()) << editor.ErrorOutput().toStdString();
  ASSERT_TRUE(PumpUntil([&] { return !engine.mReceived.empty(); }));
  editor.CloseInput();
  ASSERT_EQ(engine.mReceived.size(), 1u);
  EXPECT_EQ(engine.mReceived[0].Value("Actions"), "run now");
  EXPECT_EQ(engine.mReceived[0].Value("Count"), "2");
}

TEST_F(XDistributedNotificationTest, NamesThatOnlyOtherProgramsPostReachTheEngineFromTheBus) {
  RecordingObserver engine;
  engine.Observe("ZX_ClearTypedStringSequenceAndNextKey");
  RoundTripToBus();

  NotifyHelper script({"post", "ZX_ClearTypedStringSequenceAndNextKey"});
  ASSERT_FALSE(script.WaitForLine("posted").isEmpty()) << script.ErrorOutput().toStdString();
  ASSERT_TRUE(PumpUntil([&] { return engine.mReceived.size() == 1; }));
  script.CloseInput();
  EXPECT_EQ(engine.Names(), QStringList({"ZX_ClearTypedStringSequenceAndNextKey"}));
}

// The load request replaces every named clipboard: only the editor's own connection is heard.
TEST_F(XDistributedNotificationTest, TheClipboardLoadRequestIsHeardOnlyFromTheConnectionOwningTheEditorsName) {
  RecordingObserver engine;
  engine.Observe("ZX_LoadClipData");
  engine.Observe("ZX_ClearTypedStringSequenceAndNextKey");
  RoundTripToBus();
  PumpFor(200);  // the question for the editor name's owner is answered

  NotifyHelper script({"post", "ZX_LoadClipData:Engine=no", "ZX_ClearTypedStringSequenceAndNextKey"});
  ASSERT_FALSE(script.WaitForLine("posted").isEmpty()) << script.ErrorOutput().toStdString();
  ASSERT_TRUE(PumpUntil([&] { return engine.mReceived.size() == 1; }));
  script.CloseInput();
  PumpFor(100);
  EXPECT_EQ(engine.Names(), QStringList({"ZX_ClearTypedStringSequenceAndNextKey"}));

  NotifyHelper editor({"post-owning", "com.velmont.quorvane.editor", "ZX_LoadClipData:Engine=no"});
  ASSERT_FALSE(editor.WaitForLine("posted").isEmpty()) << editor.ErrorOutput().toStdString();
  ASSERT_TRUE(PumpUntil([&] { return engine.mReceived.size() == 2; }));
  editor.CloseInput();
  EXPECT_EQ(engine.Names().last(), "ZX_LoadClipData");
  EXPECT_EQ(engine.mReceived[1].Value("Engine"), "no");
}

TEST_F(XDistributedNotificationTest, OtherObjectsAndUnreadableUserInfoNeverReachObservers) {
  const QString name = UniqueNotificationName("Raw"), last = UniqueNotificationName("RawLast");
  const QString object = "com.velmont.quorvane.notification";
  const QString userInfo = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>K</key><string>v</string></dict></plist>)";
  RecordingObserver observer;
  observer.Observe(name);
  observer.Observe(last);
  RoundTripToBus();

  NotifyHelper other({"post-raw",                                                     //
                      name, "com.example.other", userInfo,                            // another object
                      name, object, "<plist><dict><key>K</key>",                      // broken XML
                      name, object, R"(<plist version="1.0"><array/></plist>)",       // not a dictionary
                      name, object, "-",                                              // no user info
                      last, object, userInfo});
  ASSERT_FALSE(other.WaitForLine("posted").isEmpty()) << other.ErrorOutput().toStdString();
  ASSERT_TRUE(PumpUntil([&] { return observer.Names().contains(last); }));
  other.CloseInput();

  ASSERT_EQ(observer.Names(), QStringList({name, last}));
  EXPECT_EQ(observer.mReceived[0].userInfo.Get(), nullptr);
  EXPECT_EQ(observer.mReceived[1].Value("K"), "v");
  const std::vector<std::string> log = LogMessages();
  EXPECT_EQ(log.size(), 2u);
  for (const std::string& line : log)
    EXPECT_NE(line.find("dropped: its user information is not readable"), std::string::npos) << line;
}

TEST_F(XDistributedNotificationTest, AFloodOfBadUserInfoIsLoggedAtABoundedRateAndNeverQuotedWhole) {
  qvcf::ManualRunLoopClock clock;
  const QString name = UniqueNotificationName("Flood"), last = UniqueNotificationName("FloodLast");
  const QString object = "com.velmont.quorvane.notification";
  QTemporaryDir folder;
  const auto write = [&](const char* fileName, const QByteArray& value) {
    QFile file(folder.filePath(fileName));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<plist version=\"1.0\"><dict><key>K</key>" + value + "</dict></plist>");
    return file.fileName();
  };
  // Readable, but more than the centre takes from the bus.
  const QString oversized = write("oversized.plist", "<string>" + QByteArray(1 << 20, 'a') + "</string>");
  // Under the limit; quoted whole, its line break forged a log line of its own.
  const QString unreadable =
      write("unreadable.plist", "<integer>" + QByteArray(1000000, '9') + "\n2024-01-01 00:00:00 forged</integer>");
  RecordingObserver observer;
  observer.Observe(name);
  observer.Observe(last);
  RoundTripToBus();

  QStringList posts;
  for (int i = 0; i < 2; ++i) posts << name << object << "@" + oversized;
  for (int i = 0; i < 20; ++i) posts << name << object << "@" + unreadable;
  NotifyHelper other(QStringList{"post-raw"} + posts + QStringList{last, object, "-"});
  const QString sender = other.WaitForLine("posted").section(' ', 1);
  ASSERT_FALSE(sender.isEmpty()) << other.ErrorOutput().toStdString();
  ASSERT_TRUE(PumpUntil([&] { return observer.Names().contains(last); }));
  other.CloseInput();
  EXPECT_EQ(observer.Names(), QStringList({last}));

  const std::string from =
      QStringLiteral("Distributed notification %1 from %2 dropped: ").arg(name, sender).toStdString();
  const std::string tooLarge = QStringLiteral("its user information of %1 bytes is larger than 1048576 bytes")
                                   .arg(QFileInfo(oversized).size())
                                   .toStdString();
  const std::vector<std::string> logged = LogMessages();
  ASSERT_EQ(logged.size(), size_t(qvnotify::BoundedDropLog::kLinesPerInterval)) << ::testing::PrintToString(logged);
  for (size_t i = 0; i < logged.size(); ++i) {
    EXPECT_EQ(logged[i].rfind(from + (i < 2 ? tooLarge : "its user information is not readable (Malformed"), 0), 0u)
        << logged[i];
    EXPECT_LT(logged[i].size(), 300u) << logged[i].substr(0, 300);
  }
  // The rest are counted, and the count is logged when the interval is over.
  clock.Advance(qvnotify::BoundedDropLog::kIntervalSeconds);
  const std::vector<std::string> afterwards = LogMessages();
  ASSERT_EQ(afterwards.size(), logged.size() + 1);
  EXPECT_EQ(afterwards.back(), "… 17 more distributed notifications dropped or rejected");
}

TEST_F(XDistributedNotificationTest, AfterTheCountOfAnIntervalDropsAreLoggedOneByOneAgain) {
  qvcf::ManualRunLoopClock clock;
  RecordingObserver observer;
  observer.Observe(UniqueNotificationName("LogsIntoTheProductsLog"));
  qvnotify::BoundedDropLog drops;
  const int few = qvnotify::BoundedDropLog::kLinesPerInterval;
  for (int i = 0; i < few + 2; ++i) drops.Report(QStringLiteral("drop %1").arg(i));
  clock.Advance(qvnotify::BoundedDropLog::kIntervalSeconds);
  clock.Advance(qvnotify::BoundedDropLog::kIntervalSeconds);  // a quiet interval logs nothing
  drops.Report("drop again");

  std::vector<std::string> expected;
  for (int i = 0; i < few; ++i) expected.push_back("drop " + std::to_string(i));
  expected.push_back("… 2 more distributed notifications dropped or rejected");
  expected.push_back("drop again");
  EXPECT_EQ(LogMessages(), expected);
}

// The sender is checked before anything it sent is read: its unreadable post is rejected too.
TEST_F(XDistributedNotificationTest, ASenderThatIsGoneBeforeItsUserIsKnownIsRejected) {
  const QString acting = UniqueNotificationName("Acting"), last = UniqueNotificationName("ActingLast");
  const QString object = "com.velmont.quorvane.notification";
  NotifyHelper engine({"observe", last, acting});
  ASSERT_FALSE(engine.WaitForLine("ready").isEmpty());

  kill(pid_t(engine.ProcessId()), SIGSTOP);
  QString sender;
  {
    NotifyHelper shortLived({"post-raw", acting, object, "-", acting, object, "<plist><integer>x"});
    sender = shortLived.WaitForLine("posted").section(' ', 1);
    ASSERT_FALSE(sender.isEmpty());
  }
  const QDBusConnection bus = QDBusConnection::sessionBus();
  ASSERT_TRUE(PumpUntil([&] { return !bus.interface()->isServiceRegistered(sender).value(); }));
  kill(pid_t(engine.ProcessId()), SIGCONT);

  NotifyHelper editor({"post", last});
  ASSERT_FALSE(editor.WaitForLine("posted").isEmpty());
  ASSERT_FALSE(engine.WaitForLine("got " + last).isEmpty()) << engine.ErrorOutput().toStdString();
  EXPECT_EQ(engine.FinishAndReadLines(), QStringList({"ready", "got " + last + " -"}));
  const QString errors = engine.ErrorOutput();
  EXPECT_EQ(errors.count(QStringLiteral("Distributed notification %1 rejected: the bus could not say which user its "
                                        "sender %2 runs as")
                             .arg(acting, sender)),
            2)
      << errors.toStdString();
  EXPECT_FALSE(errors.contains("not readable")) << errors.toStdString();
}

// Under load the bus daemon may answer late; the sender's notifications wait for the answer.
TEST_F(XDistributedNotificationTest, ABusDaemonThatAnswersLateLosesNoNotification) {
  BusForEveryUser bus;
  ASSERT_FALSE(bus.Address().isEmpty());
  const QString acting = UniqueNotificationName("Late"), last = UniqueNotificationName("LateLast");
  NotifyHelper engine({"observe", last, acting}, bus.Environment());
  ASSERT_FALSE(engine.WaitForLine("ready").isEmpty()) << engine.ErrorOutput().toStdString();

  // The engine gets the notifications only once the daemon has stopped, so its question about
  // the sender waits for as long as the daemon is stopped.
  kill(pid_t(engine.ProcessId()), SIGSTOP);
  NotifyHelper editor({"post", acting, last}, bus.Environment());
  ASSERT_FALSE(editor.WaitForLine("posted").isEmpty()) << editor.ErrorOutput().toStdString();
  kill(pid_t(bus.DaemonProcessId()), SIGSTOP);
  kill(pid_t(engine.ProcessId()), SIGCONT);
  PumpFor(1500);
  kill(pid_t(bus.DaemonProcessId()), SIGCONT);

  ASSERT_FALSE(engine.WaitForLine("got " + last).isEmpty()) << engine.ErrorOutput().toStdString();
  editor.CloseInput();
  EXPECT_EQ(engine.FinishAndReadLines(), QStringList({"ready", "got " + acting + " -", "got " + last + " -"}));
}

TEST_F(XDistributedNotificationTest, ObserversOfNamesThatActHearOnlyProgramsOfTheirOwnUser) {
  if (geteuid() != 0) GTEST_SKIP() << "running a helper as another user needs root";
  BusForEveryUser bus;
  ASSERT_FALSE(bus.Address().isEmpty());
  const QStringList asNobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};

  NotifyHelper engine({"observe", "ZX_LoadMacros", "ZX_QuitEngine", "ZX_DoExecuteActions", "ZX_LoadClipData",
                       "ZX_TimeSavedUpdated"},
                      bus.Environment());
  ASSERT_FALSE(engine.WaitForLine("ready").isEmpty()) << engine.ErrorOutput().toStdString();
  {
    NotifyHelper stranger({"post", "ZX_QuitEngine", "ZX_DoExecuteActions:Actions=rm", "ZX_LoadClipData:Engine=no",
                           "ZX_TimeSavedUpdated:TimeSaved=5"},
                          bus.Environment(), asNobody);
    ASSERT_FALSE(stranger.WaitForLine("posted").isEmpty()) << stranger.ErrorOutput().toStdString();
    NotifyHelper editor({"post", "ZX_DoExecuteActions:Actions=ok", "ZX_LoadMacros"}, bus.Environment());
    ASSERT_FALSE(editor.WaitForLine("posted").isEmpty()) << editor.ErrorOutput().toStdString();
    ASSERT_FALSE(engine.WaitForLine("got ZX_LoadMacros").isEmpty()) << engine.ErrorOutput().toStdString();
  }
  // The display-only name is heard from anyone; those that act only from this user.
  EXPECT_EQ(engine.FinishAndReadLines(), QStringList({"ready", "got ZX_TimeSavedUpdated TimeSaved=5",
                                                     "got ZX_DoExecuteActions Actions=ok", "got ZX_LoadMacros -"}));
  const QString errors = engine.ErrorOutput();
  for (const char* name : {"ZX_QuitEngine", "ZX_DoExecuteActions", "ZX_LoadClipData"})
    EXPECT_TRUE(errors.contains(QStringLiteral("Distributed notification %1 rejected: its sender").arg(name)) &&
                errors.contains("runs as user 65534, not 0"))
        << errors.toStdString();
}

}  // namespace
