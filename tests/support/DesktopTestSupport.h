// What the desktop tests share: waiting while the event loop runs, test client processes, and a
// connection of the test's own to act as "another client".
#pragma once

#include <xcb/xcb.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/Desktop.h"
#include "desktop/x11/X11Desktop.h"

namespace qvdesktop::test {

// Runs the event loop until inCondition holds or inTimeoutMs pass; returns the condition.
bool WaitUntil(const std::function<bool()>& inCondition, int inTimeoutMs = 5000);
// Runs the event loop for a while (to show that something does not happen).
void RunFor(int inMilliseconds);

struct ClientOptions {
  explicit ClientOptions(std::vector<std::string> inTitles = {}) : titles(std::move(inTitles)) {}
  ClientOptions& Class(std::string inInstance, std::string inClass) {
    instanceName = std::move(inInstance);
    className = std::move(inClass);
    return *this;
  }
  ClientOptions& RefuseClose() {
    refuseClose = true;
    return *this;
  }
  ClientOptions& DockTop(int inHeight) {
    dockTop = inHeight;
    return *this;
  }
  // The first window gets a menu bar, readable over AT-SPI.
  ClientOptions& MenuBar() {
    menuBar = true;
    return *this;
  }
  // The window of that title gets the EWMH type ("dialog", "utility").
  ClientOptions& WindowType(std::string inTitle, std::string inType) {
    windowTypes.emplace_back(std::move(inTitle), std::move(inType));
    return *this;
  }
  ClientOptions& Display(std::string inDisplay) {
    display = std::move(inDisplay);
    return *this;
  }

  std::vector<std::string> titles;
  std::string instanceName = "qv-test";
  std::string className = "QvTest";
  bool refuseClose = false;
  int dockTop = 0;
  std::string display;  // "" for the test desktop's
  std::vector<std::pair<std::string, std::string>> windowTypes;
  bool menuBar = false;
};

// One test client process and its log.
class TestClient {
 public:
  explicit TestClient(const ClientOptions& inOptions);
  ~TestClient();

  bool Started() const { return mStarted; }
  int Pid() const;  // also after the process has ended
  bool IsRunning() const;
  // The log's lines so far.
  QStringList Lines() const;
  bool WaitForLine(const QString& inLine, int inTimeoutMs = 5000) const;
  // The window announced as "ready TITLE 0x...", kNoWindow until then.
  WindowId Window(const std::string& inTitle, int inTimeoutMs = 5000) const;
  // The text of the key presses that reached the window and what dead keys composed, in order.
  QString TypedText(const std::string& inTitle) const;
  void Kill();

  static std::string Program();

 private:
  QTemporaryDir mDir;
  QString mLogPath;
  std::unique_ptr<QProcess> mProcess;
  bool mStarted = false;
  int mPid = 0;
};

// A connection of the test's own: another client as far as the server is concerned.
class OtherClient {
 public:
  explicit OtherClient(const std::string& inDisplay = "");
  ~OtherClient();
  xcb_connection_t* Raw() const { return mConnection; }
  xcb_window_t Root() const { return mRoot; }
  // XTest key by evdev code (X key code minus 8), flushed and synced.
  void PostEvdevKey(uint16_t inEvdevCode, bool inDown);
  void Sync();
  xcb_atom_t Atom(const char* inName);
  void SetTitle(xcb_window_t inWindow, const std::string& inTitle);
  // Plays the window manager's part: a window of ours, listed in _NET_CLIENT_LIST.
  xcb_window_t ListOwnWindow(const std::string& inTitle);

 private:
  xcb_connection_t* mConnection = nullptr;
  xcb_window_t mRoot = XCB_NONE;
};

// Runs a program to its end; its exit status.
int RunProgram(const QString& inProgram, const QStringList& inArguments);

// Each test gets a backend connected to the test desktop of its own.
class X11DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Activates and waits for the window manager's answer; the answer.
  bool ActivateWindow(WindowId inWindow, double inTimeout = 2.0);
  // Posts a whole keystroke: the modifiers' keys down, the key down and up, the modifiers up.
  void PostKeystroke(uint16_t inMacKey, uint32_t inModifiers = 0);
  // Waits until the window list knows the window.
  bool WaitForWindow(WindowId inWindow);

  Desktop& D() { return *mDesktop; }

  std::unique_ptr<x11::X11Desktop> mDesktop;
};

}  // namespace qvdesktop::test
