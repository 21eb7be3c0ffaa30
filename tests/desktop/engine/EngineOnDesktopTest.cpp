// The engine program itself on the test desktop: its start-up order, its bus name, its hot
// keys, the replacement of a running engine, and the ways it quits.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Linux/ExecutableDetails.h"
#include "SystemServices/EngineService.h"
#include "XCAF/XNotificationCenter.h"
#include "support/DesktopTestSupport.h"
#include "support/EngineOnDesktopTestSupport.h"

namespace {

using qvdesktop::test::EngineOnDesktop;
using qvdesktop::test::EngineProcess;
using qvdesktop::test::OtherClient;
using qvdesktop::test::RunFor;
using qvdesktop::test::WaitUntil;
using qvdesktop::test::kQuitWaitMs;
using qvdesktop::test::ActivateAndWait;
using qvdesktop::test::ActiveWindow;
using qvdesktop::test::WindowState;

// Whether another client may grab Tab with those X modifiers now (it is let go again at once).
bool CanGrabTab(OtherClient& inClient, uint16_t inModifiers) {
  constexpr xcb_keycode_t kTab = 23;
  xcb_generic_error_t* error = xcb_request_check(
      inClient.Raw(), xcb_grab_key_checked(inClient.Raw(), 1, inClient.Root(), inModifiers, kTab,
                                           XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
  if (error) {
    free(error);
    return false;
  }
  xcb_ungrab_key(inClient.Raw(), kTab, inClient.Root(), inModifiers);
  inClient.Sync();
  return true;
}

const struct {
  const char* name;
  uint16_t modifiers;
} kSwitcherKeys[] = {
    {"Super+Tab", XCB_MOD_MASK_4},
    {"Control+Tab", XCB_MOD_MASK_CONTROL},
    {"Control+Super+Tab", XCB_MOD_MASK_4 | XCB_MOD_MASK_CONTROL},
};

TEST_F(EngineOnDesktop, StartsInItsFixedOrderAndOwnsTheBusName) {
  auto engine = Start();
  ASSERT_TRUE(WaitForLogLine("Engine Started"));
  const std::vector<std::string> expected = {
      "Engine Starting 1.0.0", "XClipboardHistory::StartWatching", "StartZUVC", "CreateRecordingObserver",
      "CreateStopRecordingObserver", "CreateStatusItemController", "KillOtherEngines", "DeleteAllRecorders",
      "PrimeApplicationIconCache", "Engine Started"};
  std::vector<std::string> seen;
  for (const std::string& line : Log())
    if (std::find(expected.begin(), expected.end(), line) != expected.end()) seen.push_back(line);
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(BusOwnerPid(), uint(engine->Pid()));

  // What the editor compares: the details of the program file, computed the same way here.
  const QDBusMessage details = CallEngine(QStringLiteral("GetApplicationDetails"));
  ASSERT_EQ(details.type(), QDBusMessage::ReplyMessage) << details.errorMessage().toStdString();
  const qvlinux::ExecutableDetails own = qvlinux::ComputeExecutableDetails(QV_ENGINE_PROGRAM);
  EXPECT_EQ(details.arguments().value(0).toByteArray(), QByteArray(reinterpret_cast<const char*>(own.data()), 16));
  EXPECT_NE(own, qvlinux::ExecutableDetails{});
  // The status item's start-up pause is a run of its own: the engine executes for its first
  // seconds, then nothing.
  const auto IsExecuting = [] { return CallEngine(QStringLiteral("IsExecuting")).arguments().value(0); };
  EXPECT_EQ(IsExecuting(), QVariant(true));
  EXPECT_TRUE(WaitUntil([&] { return IsExecuting() == QVariant(false); }, 10000));
  // The hot-key list: the switcher group's three macros, each on Tab with its modifiers.
  const QDBusMessage hotKeys = CallEngine(QStringLiteral("GetHotKeys"), {true});
  ASSERT_EQ(hotKeys.type(), QDBusMessage::ReplyMessage) << hotKeys.errorMessage().toStdString();
  const QString list = qvariant_cast<QDBusVariant>(hotKeys.arguments().value(0)).variant().toString();
  EXPECT_TRUE(list.startsWith(QStringLiteral("<?xml"))) << list.toStdString();
  for (const char* modifiers : {"256", "4096", "4352"})
    EXPECT_TRUE(list.contains(QStringLiteral("<key>modifiers</key>\n\t\t\t\t<integer>%1</integer>").arg(modifiers)))
        << modifiers << " in " << list.toStdString();
  EXPECT_EQ(list.count(QStringLiteral("<integer>48</integer>")), 3);
  const QDBusMessage hotKeyBytes = CallEngine(QStringLiteral("GetHotKeys"), {false});
  EXPECT_EQ(qvariant_cast<QDBusVariant>(hotKeyBytes.arguments().value(0)).variant().toByteArray(), list.toUtf8());

  engine->Signal(SIGTERM);
  EXPECT_EQ(engine->WaitForExit(10000), 0);
}

TEST_F(EngineOnDesktop, HoldsTheSwitcherHotKeys) {
  OtherClient other;
  for (const auto& key : kSwitcherKeys) ASSERT_TRUE(CanGrabTab(other, key.modifiers)) << key.name << " is free before";
  auto engine = Start();
  ASSERT_TRUE(WaitForLogLine("Engine Started"));
  for (const auto& key : kSwitcherKeys) EXPECT_FALSE(CanGrabTab(other, key.modifiers)) << key.name;
  engine->Signal(SIGTERM);
  ASSERT_EQ(engine->WaitForExit(10000), 0);
  for (const auto& key : kSwitcherKeys) EXPECT_TRUE(CanGrabTab(other, key.modifiers)) << key.name << " is let go";
}

TEST_F(EngineOnDesktop, ASecondEngineReplacesTheFirst) {
  OtherClient other;
  auto first = Start();
  ASSERT_TRUE(WaitForLogLine("Engine Started"));
  auto second = Start();
  EXPECT_EQ(first->WaitForExit(kQuitWaitMs + 2000), 0) << "the first quits when asked";
  ASSERT_TRUE(WaitForLogLine("Engine Started", 2));
  EXPECT_EQ(Count("Engine Quitting"), 1);
  EXPECT_TRUE(second->IsRunning());
  EXPECT_EQ(BusOwnerPid(), uint(second->Pid()));
  for (const auto& key : kSwitcherKeys) EXPECT_FALSE(CanGrabTab(other, key.modifiers)) << key.name << " moved";
  second->Signal(SIGTERM);
  EXPECT_EQ(second->WaitForExit(10000), 0);
}

TEST_F(EngineOnDesktop, AnEngineThatDoesNotQuitMakesTheNewOneEndWithoutGrabbing) {
  auto first = Start();
  ASSERT_TRUE(WaitForLogLine("Engine Started"));
  first->Signal(SIGSTOP);
  QElapsedTimer clock;
  clock.start();
  auto second = Start();
  const int status = second->WaitForExit(kQuitWaitMs + 5000);
  EXPECT_NE(status, 0);
  EXPECT_NE(status, -1) << "it ends by itself";
  EXPECT_GE(clock.elapsed(), kQuitWaitMs - 500) << "after waiting for the first";
  bool said = false;
  for (const std::string& line : Log()) said |= line.rfind("Engine cannot start: the running engine did not quit", 0) == 0;
  EXPECT_TRUE(said);
  EXPECT_EQ(Count("Engine Started"), 1) << "the second took no macros and no hot key";
  EXPECT_EQ(Count("DeleteAllRecorders"), 1);
  for (const std::string& line : Log())
    EXPECT_NE(line.rfind("Hot key ", 0), 0u) << "the second tried to grab a hot key: " << line;

  first->Signal(SIGCONT);
  EXPECT_EQ(BusOwnerPid(), uint(first->Pid()));
  first->Signal(SIGTERM);
  EXPECT_EQ(first->WaitForExit(10000), 0);
}

TEST_F(EngineOnDesktop, QuitsOnTheQuitNotificationOfItsUser) {
  auto engine = Start();
  ASSERT_TRUE(WaitForLogLine("Engine Started"));
  XNotificationCenter::PostNotification(CFSTR("ZX_QuitEngine"), NULL, true);
  EXPECT_EQ(engine->WaitForExit(10000), 0);
  EXPECT_EQ(Count("Received kQuitEngine notification event"), 1);
  EXPECT_EQ(Count("Engine Quitting"), 1);
  EXPECT_EQ(BusOwnerPid(), 0u) << "the name is free again";
}

TEST_F(EngineOnDesktop, QuitsOnTheBusQuitAndOnSignalsOnce) {
  const struct {
    const char* what;
    std::function<void(EngineProcess&)> ask;
  } cases[] = {
      {"SIGTERM", [](EngineProcess& e) { e.Signal(SIGTERM); }},
      {"SIGINT", [](EngineProcess& e) { e.Signal(SIGINT); }},
      {"two SIGTERMs", [](EngineProcess& e) {
         e.Signal(SIGTERM);
         e.Signal(SIGTERM);
       }},
      {"the bus's Quit then SIGTERM", [](EngineProcess& e) {
         EXPECT_EQ(CallEngine(QStringLiteral("Quit")).type(), QDBusMessage::ReplyMessage);
         e.Signal(SIGTERM);
       }},
  };
  int runs = 0;
  for (const auto& c : cases) {
    auto engine = Start();
    ++runs;
    ASSERT_TRUE(WaitForLogLine("Engine Started", runs)) << c.what;
    c.ask(*engine);
    EXPECT_EQ(engine->WaitForExit(10000), 0) << c.what;
    EXPECT_EQ(Count("Engine Quitting"), runs) << c.what << ": the shutdown ran once";
  }
}

TEST_F(EngineOnDesktop, SIGPIPEIsOneLineOnStandardOutput) {
  auto engine = Start({}, true);
  ASSERT_TRUE(WaitForLogLine("Engine Started"));
  engine->Signal(SIGPIPE);
  EXPECT_TRUE(WaitUntil([&] { return engine->Output().contains("***SIGPIPE***\n"); }));
  RunFor(200);
  EXPECT_TRUE(engine->IsRunning());
  engine->Signal(SIGTERM);
  EXPECT_EQ(engine->WaitForExit(10000), 0);
}

// The two applications of the front-application tests, one window each, and a client of our
// own to drive the window manager with.
struct NotesAndOther {
  NotesAndOther()
      : notes(qvdesktop::test::ClientOptions({"Notes"}).Class("qvnotes", "QvNotes")),
        other(qvdesktop::test::ClientOptions({"Other"}).Class("qvother", "QvOther")),
        notesWindow(notes.Window("Notes")),
        otherWindow(other.Window("Other")) {}
  qvdesktop::test::TestClient notes;
  qvdesktop::test::TestClient other;
  const xcb_window_t notesWindow;
  const xcb_window_t otherWindow;
  OtherClient client;
};

TEST_F(EngineOnDesktop, AFrontApplicationChangeRegistersTheGroupsThatTargetIt) {
  InstallClientEntry("QvNotes");
  InstallClientEntry("QvOther");
  auto engine = Start();
  ASSERT_TRUE(WaitForLogLine("Engine Started"));
  NotesAndOther apps;
  const xcb_window_t notesWindow = apps.notesWindow, otherWindow = apps.otherWindow;
  ASSERT_NE(notesWindow, qvdesktop::kNoWindow);
  ASSERT_NE(otherWindow, qvdesktop::kNoWindow);
  OtherClient& client = apps.client;
  ASSERT_TRUE(WaitForLaunches());
  auto registerLines = [&] {
    int count = 0;
    for (const std::string& line : Log()) count += line.rfind("RegisterMacroTriggers", 0) == 0;
    return count;
  };
  const int before = registerLines();
  ASSERT_TRUE(ActivateAndWait(client, ActiveWindow(client) == notesWindow ? otherWindow : notesWindow));
  EXPECT_TRUE(WaitUntil([&] { return registerLines() > before; }, 5000));
  engine->Signal(SIGTERM);
  EXPECT_EQ(engine->WaitForExit(10000), 0);
}

TEST_F(EngineOnDesktop, WithHideOthersAlwaysTheNewFrontApplicationHidesTheOthers) {
  InstallClientEntry("QvNotes");
  InstallClientEntry("QvOther");
  WriteEnginePreferences("<key>HideOthersAlways</key><true/>");
  auto engine = Start();
  ASSERT_TRUE(WaitForLogLine("Engine Started"));
  NotesAndOther apps;
  const xcb_window_t notesWindow = apps.notesWindow, otherWindow = apps.otherWindow;
  ASSERT_NE(notesWindow, qvdesktop::kNoWindow);
  ASSERT_NE(otherWindow, qvdesktop::kNoWindow);
  OtherClient& client = apps.client;
  ASSERT_TRUE(WaitForLaunches());
  const bool notesInFront = ActiveWindow(client) == notesWindow;
  const xcb_window_t front = notesInFront ? otherWindow : notesWindow;
  const xcb_window_t behind = notesInFront ? notesWindow : otherWindow;
  ASSERT_TRUE(ActivateAndWait(client, front));
  EXPECT_TRUE(WaitUntil([&] { return WindowState(client, behind) == 3; })) << "the other application is hidden";
  EXPECT_EQ(WindowState(client, front), 1u);
  engine->Signal(SIGTERM);
  EXPECT_EQ(engine->WaitForExit(10000), 0);
}

TEST_F(EngineOnDesktop, DoScriptAnswersOverTheBus) {
  auto engine = Start();
  ASSERT_TRUE(WaitForLogLine("Engine Started"));
  const struct {
    const char* script;
    const char* error;  // nullptr: it ran
  } cases[] = {
      {"", "a script must be specified"},
      {"No Such Macro", "do script found no macros with a matching name"},
      {" <dict></dict>", "do script found no macros with a matching name"},
      {"<dict>x", "invalid action XML"},
      {"window switcher", nullptr},
  };
  for (const auto& c : cases) {
    const QDBusMessage reply = CallEngine(QStringLiteral("DoScript"), {QString::fromUtf8(c.script)});
    if (c.error) {
      ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage) << c.script;
      EXPECT_EQ(reply.errorName(), QString::fromLatin1(qvservices::kEngineScriptErrorName)) << c.script;
      EXPECT_EQ(reply.errorMessage().toStdString(), c.error) << c.script;
      EXPECT_EQ(reply.arguments().value(1), QVariant(qint32(-1))) << c.script;
    } else {
      EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << c.script << ": " << reply.errorMessage().toStdString();
    }
  }
  engine->Signal(SIGTERM);
  EXPECT_EQ(engine->WaitForExit(10000), 0);
}

}  // namespace
