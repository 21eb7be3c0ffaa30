// The engine's bus presence against a session bus of the test's own: taking the name, and each
// method as another program of the same user calls it, through a handler that records; HID
// learning as the editor, and as programs that are not the editor, ask for it.
#include "SystemServices/EngineService.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <optional>

#include "CoreFoundation/CFDictionary.h"
#include "CoreFoundation/CFString.h"
#include "Notifications/NotificationUserInfo.h"
#include "SystemServices/EditorRequests.h"
#include "support/EventLoopWaits.h"

namespace {

using qvservices::EngineNameClaim;

class RecordingHandler : public qvservices::EngineRequestHandler {
 public:
  void Quit() override { ++quits; }
  std::vector<UInt8> GetApplicationDetails() override { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}; }
  bool IsExecuting() override { return executing; }
  std::vector<UInt8> CopyHotKeyListXML() override { return {'<', 'a', 'r', 'r', 'a', 'y', '/', '>'}; }
  void DoScript(const std::string& inScript, ScriptDone inDone) override {
    scripts.push_back(inScript);
    pending = std::move(inDone);
  }

  void StartHIDLearning(HIDLearnAnswer inAnswer) override {
    ++learnStarts;
    learnAnswer = std::move(inAnswer);
  }
  void StopHIDLearning() override { ++learnStops; }

  int quits = 0;
  int learnStarts = 0;
  int learnStops = 0;
  HIDLearnAnswer learnAnswer;
  bool executing = true;
  std::vector<std::string> scripts;
  ScriptDone pending;
};

// Every HID learning answer of the engine that reaches one connection.
class LearnAnswers : public QObject {
  Q_OBJECT

 public:
  explicit LearnAnswers(QDBusConnection inBus) {
    for (const char* name : {qvservices::kHIDLearnedSignal, qvservices::kHIDLearnFailedSignal})
      EXPECT_TRUE(inBus.connect(QString(), QString::fromLatin1(qvservices::kEngineObjectPath),
                                QString::fromLatin1(qvservices::kEngineInterface), QString::fromLatin1(name), this,
                                SLOT(Heard(QDBusMessage))));
  }
  std::vector<QDBusMessage> heard;

 public slots:
  void Heard(const QDBusMessage& inMessage) { heard.push_back(inMessage); }
};

class EngineService : public ::testing::Test {
 protected:
  void TearDown() override {
    qvservices::ReleaseEngineName();
    QDBusConnection::disconnectFromBus(QStringLiteral("caller"));
    QDBusConnection::disconnectFromBus(QStringLiteral("editor"));
  }

  // The editor: a connection of its own that owns the editor's name.
  static QDBusConnection Editor() {
    QDBusConnection editor = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("editor"));
    EXPECT_TRUE(editor.registerService(QString::fromLatin1(qvservices::kEditorBusName)));
    return editor;
  }

  // Another program of this user: a connection of its own.
  static QDBusConnection Caller() {
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("caller"));
  }

  // Calls a method of the engine and turns the loop until the answer is there.
  static std::optional<QDBusMessage> Call(const QString& inMethod, const QList<QVariant>& inArguments = {},
                                          int inTimeoutMs = 5000) {
    return CallFrom(Caller(), inMethod, inArguments, inTimeoutMs);
  }
  static std::optional<QDBusMessage> CallFrom(QDBusConnection inFrom, const QString& inMethod,
                                              const QList<QVariant>& inArguments = {}, int inTimeoutMs = 5000) {
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(qvservices::kEngineBusName),
                                                       QString::fromLatin1(qvservices::kEngineObjectPath),
                                                       QString::fromLatin1(qvservices::kEngineInterface), inMethod);
    call.setArguments(inArguments);
    QDBusPendingCall pending = inFrom.asyncCall(call, inTimeoutMs);
    if (!PumpUntil([&] { return pending.isFinished(); }, inTimeoutMs)) return std::nullopt;
    return pending.reply();
  }

  RecordingHandler mHandler;
};

TEST_F(EngineService, TakesTheFreeNameAndAnswersTheReadingMethods) {
  ASSERT_EQ(qvservices::ClaimEngineName(mHandler, 1000), EngineNameClaim::Claimed);
  EXPECT_EQ(QDBusConnection::sessionBus().interface()->serviceOwner(QString::fromLatin1(qvservices::kEngineBusName)).value(),
            QDBusConnection::sessionBus().baseService());

  auto details = Call(QStringLiteral("GetApplicationDetails"));
  ASSERT_TRUE(details);
  ASSERT_EQ(details->type(), QDBusMessage::ReplyMessage) << details->errorMessage().toStdString();
  EXPECT_EQ(details->arguments().value(0).toByteArray(), QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10", 16));

  auto executing = Call(QStringLiteral("IsExecuting"));
  ASSERT_TRUE(executing);
  EXPECT_EQ(executing->arguments().value(0), QVariant(true));

  auto asText = Call(QStringLiteral("GetHotKeys"), {true});
  ASSERT_TRUE(asText);
  const QVariant text = qvariant_cast<QDBusVariant>(asText->arguments().value(0)).variant();
  EXPECT_EQ(text.metaType(), QMetaType::fromType<QString>());
  EXPECT_EQ(text.toString(), QStringLiteral("<array/>"));

  auto asBytes = Call(QStringLiteral("GetHotKeys"), {false});
  ASSERT_TRUE(asBytes);
  const QVariant bytes = qvariant_cast<QDBusVariant>(asBytes->arguments().value(0)).variant();
  EXPECT_EQ(bytes.metaType(), QMetaType::fromType<QByteArray>());
  EXPECT_EQ(bytes.toByteArray(), QByteArray("<array/>"));
}

TEST_F(EngineService, RefusesCallsWithWrongArgumentsAndUnknownMethods) {
  ASSERT_EQ(qvservices::ClaimEngineName(mHandler, 1000), EngineNameClaim::Claimed);
  const struct {
    const char* method;
    QList<QVariant> arguments;
  } cases[] = {
      {"GetHotKeys", {}},
      {"GetHotKeys", {QStringLiteral("yes")}},
      {"DoScript", {}},
      {"DoScript", {42}},
  };
  for (const auto& c : cases) {
    auto reply = Call(QString::fromLatin1(c.method), c.arguments);
    ASSERT_TRUE(reply) << c.method;
    EXPECT_EQ(reply->type(), QDBusMessage::ErrorMessage) << c.method;
  }
  auto unknown = Call(QStringLiteral("Explode"));
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->type(), QDBusMessage::ErrorMessage);
  EXPECT_TRUE(mHandler.scripts.empty());
}

TEST_F(EngineService, DoScriptAnswersOnlyWhenTheHandlerIsDone) {
  ASSERT_EQ(qvservices::ClaimEngineName(mHandler, 1000), EngineNameClaim::Claimed);
  QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(qvservices::kEngineBusName),
                                                     QString::fromLatin1(qvservices::kEngineObjectPath),
                                                     QString::fromLatin1(qvservices::kEngineInterface),
                                                     QStringLiteral("DoScript"));
  call << QStringLiteral("Switch Programs");
  QDBusPendingCall succeeding = Caller().asyncCall(call, 10000);
  ASSERT_TRUE(PumpUntil([&] { return bool(mHandler.pending); }));
  EXPECT_EQ(mHandler.scripts, std::vector<std::string>{"Switch Programs"});
  PumpFor(200);
  EXPECT_FALSE(succeeding.isFinished()) << "the reply waits for the run";
  mHandler.pending(0, "");
  ASSERT_TRUE(PumpUntil([&] { return succeeding.isFinished(); }));
  EXPECT_FALSE(succeeding.isError());

  QDBusPendingCall failing = Caller().asyncCall(call, 10000);
  mHandler.pending = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return bool(mHandler.pending); }));
  mHandler.pending(-1, "do script found 2 macros with a matching name");
  ASSERT_TRUE(PumpUntil([&] { return failing.isFinished(); }));
  const QDBusMessage error = failing.reply();
  ASSERT_EQ(error.type(), QDBusMessage::ErrorMessage);
  EXPECT_EQ(error.errorName(), QString::fromLatin1(qvservices::kEngineScriptErrorName));
  EXPECT_EQ(error.errorMessage(), QStringLiteral("do script found 2 macros with a matching name"));
  ASSERT_EQ(error.arguments().size(), 2);
  EXPECT_EQ(error.arguments().at(1), QVariant(qint32(-1)));
}

TEST_F(EngineService, QuitIsAnsweredBeforeTheHandlerQuits) {
  ASSERT_EQ(qvservices::ClaimEngineName(mHandler, 1000), EngineNameClaim::Claimed);
  auto reply = Call(QStringLiteral("Quit"));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->type(), QDBusMessage::ReplyMessage);
  EXPECT_EQ(mHandler.quits, 1);
}

TEST_F(EngineService, GivesUpAfterTheWaitWhenTheOwnerKeepsTheName) {
  // This owner cannot answer while the claim waits without turning the loop: an engine that hangs.
  QDBusConnection owner = Caller();
  ASSERT_TRUE(owner.registerService(QString::fromLatin1(qvservices::kEngineBusName)));
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(qvservices::ClaimEngineName(mHandler, 400), EngineNameClaim::PreviousEngineStayed);
  EXPECT_GE(clock.elapsed(), 400);
  EXPECT_LT(clock.elapsed(), 3000);
  EXPECT_EQ(QDBusConnection::sessionBus().interface()->serviceOwner(QString::fromLatin1(qvservices::kEngineBusName)).value(),
            owner.baseService());
  auto details = Call(QStringLiteral("GetApplicationDetails"), {}, 500);
  EXPECT_TRUE(!details || details->type() == QDBusMessage::ErrorMessage) << "nothing answers for the engine";
}

TEST_F(EngineService, TakesTheNameOnceTheOwnerHasLetItGo) {
  QDBusConnection owner = Caller();
  ASSERT_TRUE(owner.registerService(QString::fromLatin1(qvservices::kEngineBusName)));
  ASSERT_TRUE(owner.unregisterService(QString::fromLatin1(qvservices::kEngineBusName)));
  EXPECT_EQ(qvservices::ClaimEngineName(mHandler, 1000), EngineNameClaim::Claimed);
}

TEST_F(EngineService, HIDLearningIsRefusedToProgramsThatAreNotTheEditor) {
  ASSERT_EQ(qvservices::ClaimEngineName(mHandler, 1000), EngineNameClaim::Claimed);
  QDBusConnection stranger = Caller();
  // Owning a name of its own, or asking while the editor runs, makes no program the editor.
  const bool strangerOwnsAName = stranger.registerService(QStringLiteral("com.velmont.quorvane.editorhelper"));
  ASSERT_TRUE(strangerOwnsAName);
  for (const bool editorRuns : {false, true}) {
    if (editorRuns) Editor();
    for (const char* method : {"WatchForHIDTriggers", "StopWatchingForHIDTriggers"}) {
      auto reply = CallFrom(stranger, QString::fromLatin1(method));
      ASSERT_TRUE(reply) << method;
      ASSERT_EQ(reply->type(), QDBusMessage::ErrorMessage) << method << " editor runs: " << editorRuns;
      EXPECT_EQ(reply->errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied")) << method;
      EXPECT_TRUE(reply->errorMessage().contains(QString::fromLatin1(qvservices::kEditorBusName)))
          << reply->errorMessage().toStdString();
    }
  }
  EXPECT_EQ(mHandler.learnStarts, 0);
  EXPECT_EQ(mHandler.learnStops, 0);

  // Nor may it end the editor's learning.
  auto watch = CallFrom(Editor(), QStringLiteral("WatchForHIDTriggers"));
  ASSERT_TRUE(watch);
  ASSERT_EQ(watch->type(), QDBusMessage::ReplyMessage) << watch->errorMessage().toStdString();
  auto stop = CallFrom(stranger, QStringLiteral("StopWatchingForHIDTriggers"));
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->type(), QDBusMessage::ErrorMessage);
  EXPECT_EQ(mHandler.learnStarts, 1);
  EXPECT_EQ(mHandler.learnStops, 0);
}

TEST_F(EngineService, TheLearnedElementGoesToTheEditorAlone) {
  ASSERT_EQ(qvservices::ClaimEngineName(mHandler, 1000), EngineNameClaim::Claimed);
  QDBusConnection editor = Editor();
  LearnAnswers toEditor(editor);
  LearnAnswers toBystander(Caller());
  auto watch = CallFrom(editor, QStringLiteral("WatchForHIDTriggers"));
  ASSERT_TRUE(watch);
  ASSERT_EQ(watch->type(), QDBusMessage::ReplyMessage) << watch->errorMessage().toStdString();
  ASSERT_EQ(mHandler.learnStarts, 1);
  ASSERT_TRUE(mHandler.learnAnswer);

  CFMutableDictionaryRef element =
      CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFDictionarySetValue(element, CFSTR("ElementName"), CFSTR("Button 3"));
  mHandler.learnAnswer(element);
  mHandler.learnAnswer(NULL);  // a learn that found two buttons; learning goes on
  CFRelease(element);
  ASSERT_TRUE(PumpUntil([&] { return toEditor.heard.size() == 2; }));

  const QDBusMessage learned = toEditor.heard.at(0);
  EXPECT_EQ(learned.member(), QString::fromLatin1(qvservices::kHIDLearnedSignal));
  ASSERT_EQ(learned.arguments().size(), 1);
  qvcf::OwnedRef decoded;
  QString error;
  ASSERT_TRUE(qvnotify::DecodeUserInfo(learned.arguments().first().toByteArray(), decoded, error))
      << error.toStdString();
  const void* name = CFDictionaryGetValue(static_cast<CFDictionaryRef>(decoded.get()), CFSTR("ElementName"));
  EXPECT_TRUE(name && CFEqual(name, CFSTR("Button 3")));
  EXPECT_EQ(toEditor.heard.at(1).member(), QString::fromLatin1(qvservices::kHIDLearnFailedSignal));
  EXPECT_TRUE(toEditor.heard.at(1).arguments().isEmpty());

  PumpFor(200);
  EXPECT_TRUE(toBystander.heard.empty()) << "another program heard the editor's answer";
}

TEST_F(EngineService, HIDLearningEndsWithTheEditor) {
  const struct {
    const char* how;
    std::function<void(QDBusConnection&)> end;
  } cases[] = {
      {"the editor stops it",
       [](QDBusConnection& editor) {
         auto reply = CallFrom(editor, QStringLiteral("StopWatchingForHIDTriggers"));
         EXPECT_TRUE(reply && reply->type() == QDBusMessage::ReplyMessage);
       }},
      {"the editor leaves the bus",
       [](QDBusConnection& editor) {
         // The connection closes once nothing holds it.
         editor = QDBusConnection(QStringLiteral("no connection"));
         QDBusConnection::disconnectFromBus(QStringLiteral("editor"));
       }},
      {"the editor gives up its name",
       [](QDBusConnection& editor) { editor.unregisterService(QString::fromLatin1(qvservices::kEditorBusName)); }},
      {"the engine gives up its name", [](QDBusConnection&) { qvservices::ReleaseEngineName(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    mHandler = RecordingHandler();
    ASSERT_EQ(qvservices::ClaimEngineName(mHandler, 1000), EngineNameClaim::Claimed);
    QDBusConnection editor = Editor();
    auto watch = CallFrom(editor, QStringLiteral("WatchForHIDTriggers"));
    ASSERT_TRUE(watch && watch->type() == QDBusMessage::ReplyMessage);
    LearnAnswers toEditor(editor);
    c.end(editor);
    EXPECT_TRUE(PumpUntil([&] { return mHandler.learnStops == 1; }));
    // An answer that was under way when learning ended is not sent.
    if (mHandler.learnAnswer) mHandler.learnAnswer(NULL);
    PumpFor(100);
    EXPECT_EQ(mHandler.learnStops, 1);
    EXPECT_TRUE(toEditor.heard.empty());
    qvservices::ReleaseEngineName();
    QDBusConnection::disconnectFromBus(QStringLiteral("editor"));
  }
}

}  // namespace

#include "EngineServiceTest.moc"
