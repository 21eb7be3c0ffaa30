// The engine program under the test desktop, for the desktop tests that start it: its process
// with the test's home, its settings and log, the test clients' desktop entries, and the window
// manager's view of the clients' windows.
#pragma once

#include <signal.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "SystemServices/EngineService.h"
#include "support/DesktopTestSupport.h"
#include "support/ScreenShots.h"

namespace qvdesktop::test {

// Bounds of the wait for a running engine to quit, with room for a busy machine.
inline constexpr int kQuitWaitMs = 5000;

// One engine process with the home of the test.
class EngineProcess {
 public:
  EngineProcess(const QString& inHome, const QStringList& inArguments = {}, bool inCaptureOutput = false) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), inHome);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), inHome + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), inHome + QStringLiteral("/state"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), inHome + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), inHome + QStringLiteral("/cache"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    mProcess.setProcessEnvironment(environment);
    mProcess.setProcessChannelMode(inCaptureOutput ? QProcess::ForwardedErrorChannel : QProcess::ForwardedChannels);
    mProcess.start(QStringLiteral(QV_ENGINE_PROGRAM), inArguments);
    mProcess.waitForStarted(5000);
    mPid = int(mProcess.processId());
  }
  ~EngineProcess() {
    if (mProcess.state() != QProcess::NotRunning) {
      kill(mPid, SIGCONT);
      mProcess.kill();
      mProcess.waitForFinished(5000);
    }
  }
  int Pid() const { return mPid; }
  bool IsRunning() const { return mProcess.state() != QProcess::NotRunning; }
  // The exit status once it ended within the time; -1 otherwise or when a signal ended it.
  int WaitForExit(int inTimeoutMs) {
    if (!WaitUntil([&] { return !IsRunning(); }, inTimeoutMs)) return -1;
    return mProcess.exitStatus() == QProcess::NormalExit ? mProcess.exitCode() : -1;
  }
  void Signal(int inSignal) { kill(mPid, inSignal); }
  QByteArray Output() { return mOutput += mProcess.readAllStandardOutput(); }

 private:
  QProcess mProcess;
  int mPid = 0;
  QByteArray mOutput;
};

class EngineOnDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mHome.isValid());
    WriteEnginePreferences("");
  }
  void TearDown() override {
    if (!HasFailure()) return;
    std::printf("The engine's log:\n");
    for (const std::string& line : Log()) std::printf("  %s\n", line.c_str());
  }

  // The engine's settings: debugging on, and inMoreXML (keys and values) beside it.
  void WriteEnginePreferences(const std::string& inMoreXML) {
    const std::filesystem::path config = mHome.path().toStdString() + "/config/Quorvane";
    std::filesystem::create_directories(config);
    std::ofstream(config / "com.velmont.quorvane.engine.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>Debug</key><string>all</string>"
        << inMoreXML << "</dict></plist>\n";
  }

  // A desktop entry in the engine's data folder naming the test clients of that window class
  // as an application of their own.
  void InstallClientEntry(const std::string& inClass) {
    const std::filesystem::path folder = mHome.path().toStdString() + "/data/applications";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / ("org.example." + inClass + ".desktop"))
        << "[Desktop Entry]\nType=Application\nName=" << inClass << "\nExec=" << QV_TEST_CLIENT
        << "\nStartupWMClass=" << inClass << "\n";
  }

  std::unique_ptr<EngineProcess> Start(const QStringList& inArguments = {}, bool inCaptureOutput = false) {
    return std::make_unique<EngineProcess>(mHome.path(), inArguments, inCaptureOutput);
  }
  // Waits until the log holds the line inCount times.
  bool WaitForLogLine(const std::string& inLine, int inCount = 1, int inTimeoutMs = 10000) {
    return WaitUntil([&] { return Count(inLine) >= inCount; }, inTimeoutMs);
  }
  std::vector<std::string> Log() const {
    static const std::regex stamped(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d (.*)$)");
    std::vector<std::string> lines;
    std::ifstream file(mHome.path().toStdString() + "/state/Quorvane/Engine.log");
    for (std::string line; std::getline(file, line);) {
      std::smatch match;
      lines.push_back(std::regex_match(line, match, stamped) ? match[1].str() : line);
    }
    return lines;
  }
  // The test clients' launches (two unless told) have reached the engine, and the window manager has had time
  // to settle which of them is active.
  bool WaitForLaunches(int inCount = 2) {
    const bool launched = WaitUntil([&] {
      int count = 0;
      for (const std::string& line : Log()) count += line.rfind("HandleAppLaunched Qv", 0) == 0;
      return count >= inCount;
    });
    RunFor(500);
    return launched;
  }
  int Count(const std::string& inLine) const {
    int count = 0;
    for (const std::string& line : Log()) count += line == inLine;
    return count;
  }
  static uint BusOwnerPid() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    const QString name = QString::fromLatin1(qvservices::kEngineBusName);
    if (!bus->isServiceRegistered(name).value()) return 0;
    return bus->servicePid(name).value();
  }
  static QDBusMessage CallEngine(const QString& inMethod, const QList<QVariant>& inArguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(qvservices::kEngineBusName),
                                                       QString::fromLatin1(qvservices::kEngineObjectPath),
                                                       QString::fromLatin1(qvservices::kEngineInterface), inMethod);
    call.setArguments(inArguments);
    QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call, 5000);
    WaitUntil([&] { return pending.isFinished(); }, 6000);
    return pending.reply();
  }

  QTemporaryDir mHome;
};

// The ICCCM state of a client window: 1 normal, 3 iconic, 0 when it has none.
inline uint32_t WindowState(OtherClient& inClient, xcb_window_t inWindow) {
  const xcb_atom_t state = inClient.Atom("WM_STATE");
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(inClient.Raw(), xcb_get_property(inClient.Raw(), 0, inWindow, state, state, 0, 2), nullptr);
  uint32_t value = 0;
  if (reply && xcb_get_property_value_length(reply) >= 4) value = *static_cast<uint32_t*>(xcb_get_property_value(reply));
  free(reply);
  return value;
}

inline void Activate(OtherClient& inClient, xcb_window_t inWindow) {
  xcb_client_message_event_t event = {};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = inWindow;
  event.type = inClient.Atom("_NET_ACTIVE_WINDOW");
  event.data.data32[0] = 2;  // from a pager: the window manager obeys at once
  xcb_send_event(inClient.Raw(), 0, inClient.Root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  inClient.Sync();
}

inline xcb_window_t ActiveWindow(OtherClient& inClient) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      inClient.Raw(),
      xcb_get_property(inClient.Raw(), 0, inClient.Root(), inClient.Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
      nullptr);
  xcb_window_t window = XCB_NONE;
  if (reply && xcb_get_property_value_length(reply) >= 4) window = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
  free(reply);
  return window;
}

// Activates the window and waits until the window manager says it is active.
inline bool ActivateAndWait(OtherClient& inClient, xcb_window_t inWindow) {
  Activate(inClient, inWindow);
  return WaitUntil([&] { return ActiveWindow(inClient) == inWindow; });
}

// Whether another client may take the whole keyboard now (it lets go again at once).
inline bool CanGrabKeyboard(OtherClient& inClient) {
  auto cookie = xcb_grab_keyboard(inClient.Raw(), 0, inClient.Root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                                  XCB_GRAB_MODE_ASYNC);
  std::unique_ptr<xcb_grab_keyboard_reply_t, decltype(&free)> reply(
      xcb_grab_keyboard_reply(inClient.Raw(), cookie, nullptr), &free);
  const bool granted = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
  if (granted) xcb_ungrab_keyboard(inClient.Raw(), XCB_CURRENT_TIME);
  inClient.Sync();
  return granted;
}

// The engine with test clients whose HUDs the test opens from the keyboard, as a user does with
// XTest through the other client.
class EngineHUDOnDesktop : public EngineOnDesktop {
 protected:
  // Lets go of inHeldKeys (a test that failed midway may hold them) and ends the engine.
  void StopEngine(std::initializer_list<uint16_t> inHeldKeys) {
    if (!mEngine) return;
    for (const uint16_t key : inHeldKeys) mOther.PostEvdevKey(key, false);
    mEngine->Signal(SIGTERM);
    EXPECT_EQ(mEngine->WaitForExit(10000), 0);
  }

  // A client of window class qv<name>/Qv<name> with one window titled inName.
  void StartClient(const std::string& inName) {
    mClients[inName] = std::make_unique<TestClient>(ClientOptions({inName}).Class("qv" + inName, "Qv" + inName));
    mWindows[inName] = mClients[inName]->Window(inName);
    ASSERT_NE(mWindows[inName], qvdesktop::kNoWindow) << inName;
  }
  // Makes the windows active one after the other, the last in front, giving the engine
  // inSettleMs to see each change of the front application.
  void ActivateInTurn(const std::vector<std::string>& inTitles, int inSettleMs) {
    for (const std::string& title : inTitles) {
      ASSERT_TRUE(ActivateAndWait(mOther, mWindows[title])) << title;
      RunFor(inSettleMs);
    }
  }

  // Presses and releases the key (an evdev code).
  void Tap(uint16_t inKey) {
    mOther.PostEvdevKey(inKey, true);
    mOther.PostEvdevKey(inKey, false);
  }
  // Types inKeys and waits until the engine has logged one more line starting inShowsPrefix;
  // gives what that line says after the prefix.
  std::string TypeAndWaitForShown(const std::function<void()>& inKeys, const char* inShowsPrefix,
                                  const char* inNeverShown = "the HUD never opened") {
    const size_t before = Lines(inShowsPrefix).size();
    inKeys();
    EXPECT_TRUE(WaitUntil([&] { return Lines(inShowsPrefix).size() > before; }, 5000)) << inNeverShown;
    RunFor(300);  // on the screen, the keyboard its own
    return LastLine(inShowsPrefix);
  }

  // What the log's lines starting inPrefix say after it, oldest first.
  std::vector<std::string> Lines(const char* inPrefix) const {
    std::vector<std::string> found;
    for (const std::string& line : Log())
      if (line.rfind(inPrefix, 0) == 0) found.push_back(line.substr(std::strlen(inPrefix)));
    return found;
  }
  std::string LastLine(const char* inPrefix) const {
    const auto found = Lines(inPrefix);
    return found.empty() ? std::string() : found.back();
  }

  bool BecomesActive(const std::string& inTitle) {
    return WaitUntil([&] { return ActiveWindow(mOther) == mWindows[inTitle]; }, 5000);
  }
  // Once the HUD has gone, nothing of it holds the keyboard.
  void ExpectKeyboardFree() {
    EXPECT_TRUE(WaitUntil([&] { return CanGrabKeyboard(mOther); }, 3000)) << "a grab was left behind";
  }

  OtherClient mOther;
  std::unique_ptr<EngineProcess> mEngine;
  std::map<std::string, std::unique_ptr<TestClient>> mClients;
  std::map<std::string, xcb_window_t> mWindows;
};


}  // namespace qvdesktop::test
