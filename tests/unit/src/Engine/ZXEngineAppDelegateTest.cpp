// The delegate's notification handlers that read outside input (the web-server settings and
// the actions other programs send to run), and the status item's pause at start-up.
#include "Engine/ZXEngineAppDelegate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <QDBusArgument>
#include <optional>

#include "Actions/HExecuteActionListManager.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/CFQt.h"
#include "Defines/ZXPreferenceKeys.h"
#include "Notifications/DesktopNotifications.h"
#include "XCAF/ZXPreferences.h"
#include "support/EngineTestSupport.h"
#include "support/EventLoopWaits.h"
#include "support/FakeNotificationServer.h"
#include "support/XLogTestSupport.h"

namespace {

class ZXEngineAppDelegateHandlers : public XLogTest {
 protected:
  void SetUp() override {
    XLogTest::SetUp();
    SetDebugPreference("<string>WebServer always</string>");
  }
  void TearDown() override {
    HExecuteActionListManager::CancelAllMacros();
    XLogTest::TearDown();
  }

  std::vector<std::string> WebServerLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : LogMessages())
      if (line.rfind("StartWebServer", 0) == 0 || line.rfind("StopWebServer", 0) == 0) lines.push_back(line);
    return lines;
  }
  size_t FailedAssertions() const {
    const std::vector<std::string> lines = LogMessages();
    return std::count_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.rfind("Assertion Failed: false", 0) == 0; });
  }

  ZXEngineAppDelegate mDelegate{false};
};

TEST_F(ZXEngineAppDelegateHandlers, WebServerStartsOnlyWhenEnabledWithBothPortsInRange) {
  const struct {
    bool enabled;
    std::optional<int> port;
    const char* started;  // nullptr: stopped only
  } cases[] = {
      {true, 1023, nullptr},
      {true, 1024, "StartWebServer 1024 1025"},
      {true, 65533, "StartWebServer 65533 65534"},
      {true, 65534, nullptr},
      {true, 70000, nullptr},
      {true, std::nullopt, "StartWebServer 4490 4491"},
      {false, 8080, nullptr},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(LogPath());
    ZXPreferences::SetBool(kPref_WebServerEnabled, c.enabled);
    if (c.port)
      ZXPreferences::SetInt(kPref_WebServerHTTPPort, *c.port);
    else
      ZXPreferences::Remove(kPref_WebServerHTTPPort);
    mDelegate.notificationsWebServerSettingsChanged(NULL);
    const std::vector<std::string> lines = WebServerLines();
    const std::string what = std::string(c.enabled ? "enabled" : "disabled") + " port " +
                             (c.port ? std::to_string(*c.port) : "missing");
    ASSERT_FALSE(lines.empty()) << what;
    EXPECT_EQ(lines.front(), "StopWebServer") << what << ": a running server always stops first";
    if (c.started)
      EXPECT_EQ(lines.back(), c.started) << what;
    else
      EXPECT_EQ(lines, std::vector<std::string>{"StopWebServer"}) << what;
  }
}

TEST_F(ZXEngineAppDelegateHandlers, DoExecuteActionsRunsNothingOfBadUserInfo) {
  CFContainer<CFMutableDictionaryRef> noActions(CreateMutableDictionary(0));
  CFContainer<CFMutableDictionaryRef> textActions(CreateMutableDictionary(0));
  textActions->SetValue(CFSTR("Actions"), CFSTR("Pause"));
  CFContainer<CFMutableDictionaryRef> dictionaryActions(CreateMutableDictionary(0));
  dictionaryActions->SetValue(CFSTR("Actions"), noActions.Get());
  CFContainer<CFMutableArrayRef> notDictionaries(CFArrayCreateMutable(NULL, 0, &kCFTypeArrayCallBacks));
  CFArrayAppendValue(notDictionaries.Get(), CFSTR("Pause"));
  CFContainer<CFMutableDictionaryRef> unreadableActions(CreateMutableDictionary(0));
  unreadableActions->SetValue(CFSTR("Actions"), notDictionaries.Get());

  const struct {
    const char* what;
    CFDictionaryRef userInfo;
    size_t assertions;
  } cases[] = {
      {"no user info", NULL, 1},
      {"no Actions", noActions.Get(), 1},
      {"Actions a text", textActions.Get(), 1},
      {"Actions a dictionary", dictionaryActions.Get(), 1},
      // Elements that are no action dictionaries are skipped: an empty run starts and ends.
      {"Actions of unreadable elements", unreadableActions.Get(), 0},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(LogPath());
    mDelegate.notificationsDoExecuteActions(c.userInfo);
    EXPECT_EQ(FailedAssertions(), c.assertions) << c.what;
    HExecuteActionListManager::CancelAllMacros();
  }
}

TEST_F(ZXEngineAppDelegateHandlers, DoExecuteActionsStartsARunOfTheSentActions) {
  CFContainer<CFMutableDictionaryRef> pause(CreateMutableDictionary(0));
  pause->SetValue(CFSTR("MacroActionType"), CFSTR("Pause"));
  CFContainer<CFMutableArrayRef> actions(CFArrayCreateMutable(NULL, 0, &kCFTypeArrayCallBacks));
  CFArrayAppendValue(actions.Get(), pause.Get());
  CFContainer<CFMutableDictionaryRef> userInfo(CreateMutableDictionary(0));
  userInfo->SetValue(CFSTR("Actions"), actions.Get());

  ASSERT_FALSE(HExecuteActionListManager::IsAnyExecuting());
  mDelegate.notificationsDoExecuteActions(userInfo.Get());
  EXPECT_TRUE(HExecuteActionListManager::IsAnyExecuting());
  EXPECT_EQ(FailedAssertions(), 0u);
}

// While the new status item is there, a run of one pause shows it busy for its first seconds.
class ZXEngineAppDelegateStartUp : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetDebugPreference("<string>StatusItem</string>");
    // The trigger managers made in the set-up may have logged, which read the level already.
    XLogResetDebugLevelForTesting();
  }
  ZXEngineAppDelegate mDelegate{false};
};

TEST_F(ZXEngineAppDelegateStartUp, TheStatusItemShowsARunForItsFirstSecondsUnlessItIsNotWanted) {
  const struct {
    const char* what;
    std::optional<bool> shown;  // nullopt: not set
    bool expected;
  } cases[] = {{"not set", std::nullopt, true}, {"wanted", true, true}, {"not wanted", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(LogPath());
    if (c.shown)
      ZXPreferences::SetBool(kPref_AlwayShowStatusItem, *c.shown);
    else
      ZXPreferences::Remove(kPref_AlwayShowStatusItem);
    const double start = Elapsed();
    mDelegate.ShowStatusItemAtLaunch();
    EXPECT_EQ(LogLinesWith("CreateStatusItemController").size(), c.expected ? 1u : 0u);
    EXPECT_EQ(HExecuteActionListManager::IsAnyExecuting(), c.expected);
    // The pause starts on the run's first tick, 0.01 s on.
    AdvanceTo(start + 0.01 + ZXEngineAppDelegate::kLaunchPauseSeconds - 0.005);
    EXPECT_EQ(HExecuteActionListManager::IsAnyExecuting(), c.expected);
    AdvanceTo(start + 0.01 + ZXEngineAppDelegate::kLaunchPauseSeconds + 0.002);
    EXPECT_FALSE(HExecuteActionListManager::IsAnyExecuting());
  }
  EXPECT_DOUBLE_EQ(ZXEngineAppDelegate::kLaunchPauseSeconds, 3.9);
}

// The engine's ticket decides which desktop notifications are shown: a bubble for every macro
// run would bury the desktop, so "Macro Execution" is registered but off; a name the ticket
// does not list is refused and said once.
TEST_F(ZXEngineAppDelegateHandlers, TheBundlesTicketShowsItsDefaultNotificationsOnly) {
  FakeNotificationServer server;
  ASSERT_TRUE(server.mRegistered);
  GrowlApplicationBridge::SetGrowlDelegate(&mDelegate);
  const struct {
    CFStringRef name;
    bool shown;
  } cases[] = {{CFSTR("Information"), true},     {CFSTR("Macro Execution"), false}, {CFSTR("Script Results"), true},
               {CFSTR("Macro Cancelled"), true}, {CFSTR("Growl Action"), true},     {CFSTR("Not Registered"), false},
               {CFSTR("Not Registered"), false}};
  QStringList expected;
  for (const auto& c : cases) {
    GrowlApplicationBridge::NotifyWithTitle(CFSTR("Quorvane Engine"), CFSTR("text"), c.name, 0, false);
    if (c.shown) expected << QStringFromCFString(c.name);
  }
  // A last one that is shown: once it has arrived, every one before it has been decided.
  GrowlApplicationBridge::NotifyWithTitle(CFSTR("Quorvane Engine"), CFSTR("last"), CFSTR("Information"), 0, false);
  expected << "Information";
  ASSERT_TRUE(PumpUntil([&] { return server.mCalls.size() >= size_t(expected.size()); }));
  QStringList shown;
  for (const QVariantList& call : server.mCalls) {
    EXPECT_EQ(call[0].toString(), "Quorvane");
    shown << qdbus_cast<QVariantMap>(call[6]).value("x-quorvane-notification").toString();
  }
  EXPECT_EQ(shown, expected);
  const std::vector<std::string> lines = LogMessages();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("\"Not Registered\" is not in the ticket") != l.npos; }),
            1);
  GrowlApplicationBridge::SetGrowlDelegate(nullptr);
}

}  // namespace
