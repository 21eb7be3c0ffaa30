#include "support/DesktopTestSupport.h"

#include <xcb/xtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QUrl>
#include <cstring>

#include "support/EventLoopWaits.h"
#include "desktop/MacKeyCodes.h"

namespace qvdesktop::test {

bool WaitUntil(const std::function<bool()>& inCondition, int inTimeoutMs) { return PumpUntil(inCondition, inTimeoutMs); }

void RunFor(int inMilliseconds) { PumpFor(inMilliseconds); }

std::string TestClient::Program() { return QV_TEST_CLIENT; }

TestClient::TestClient(const ClientOptions& inOptions) {
  mLogPath = mDir.filePath("client.log");
  QFile(mLogPath).open(QIODevice::WriteOnly);
  QStringList arguments{"--log", mLogPath, "--class",
                        QString::fromStdString(inOptions.instanceName + "," + inOptions.className)};
  for (const std::string& title : inOptions.titles) arguments << "--window" << QString::fromStdString(title);
  if (inOptions.refuseClose) arguments << "--refuse-close";
  if (inOptions.menuBar) arguments << "--menu";
  for (const auto& [title, type] : inOptions.windowTypes)
    arguments << "--window-type" << QString::fromStdString(title + "," + type);
  if (inOptions.dockTop > 0) arguments << "--dock-top" << QString::number(inOptions.dockTop);
  mProcess = std::make_unique<QProcess>();
  mProcess->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  if (!inOptions.display.empty()) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(inOptions.display));
    mProcess->setProcessEnvironment(environment);
  }
  mProcess->start(QString::fromStdString(Program()), arguments);
  mStarted = mProcess->waitForStarted(5000);
  mPid = static_cast<int>(mProcess->processId());
}

TestClient::~TestClient() { Kill(); }

void TestClient::Kill() {
  if (!mProcess || mProcess->state() == QProcess::NotRunning) return;
  mProcess->kill();
  mProcess->waitForFinished(5000);
}

int TestClient::Pid() const { return mPid; }

bool TestClient::IsRunning() const { return mProcess->state() != QProcess::NotRunning; }

QStringList TestClient::Lines() const {
  QFile file(mLogPath);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

bool TestClient::WaitForLine(const QString& inLine, int inTimeoutMs) const {
  return WaitUntil([&] { return Lines().contains(inLine); }, inTimeoutMs);
}

WindowId TestClient::Window(const std::string& inTitle, int inTimeoutMs) const {
  const QString prefix = "ready " + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(inTitle))) + " 0x";
  WindowId found = kNoWindow;
  WaitUntil(
      [&] {
        for (const QString& line : Lines())
          if (line.startsWith(prefix)) found = line.mid(prefix.size()).toUInt(nullptr, 16);
        return found != kNoWindow;
      },
      inTimeoutMs);
  return found;
}

QString TestClient::TypedText(const std::string& inTitle) const {
  const QString title = QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(inTitle)));
  const QString keyPrefix = "key " + title + " ", composedPrefix = "text " + title + " ";
  QString text;
  for (const QString& line : Lines()) {
    QString encoded;
    if (line.startsWith(keyPrefix))
      encoded = line.mid(keyPrefix.size()).section(' ', 1, 1);
    else if (line.startsWith(composedPrefix))
      encoded = line.mid(composedPrefix.size());
    text += QUrl::fromPercentEncoding(encoded.toLatin1());
  }
  return text;
}

OtherClient::OtherClient(const std::string& inDisplay) {
  int screen = 0;
  mConnection = xcb_connect(inDisplay.empty() ? nullptr : inDisplay.c_str(), &screen);
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(mConnection));
  mRoot = it.data->root;
}

OtherClient::~OtherClient() { xcb_disconnect(mConnection); }

void OtherClient::Sync() {
  free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
}

void OtherClient::PostEvdevKey(uint16_t inEvdevCode, bool inDown) {
  xcb_test_fake_input(mConnection, inDown ? XCB_KEY_PRESS : XCB_KEY_RELEASE, static_cast<uint8_t>(inEvdevCode + 8),
                      XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  Sync();
}

xcb_atom_t OtherClient::Atom(const char* inName) {
  auto reply = xcb_intern_atom_reply(mConnection, xcb_intern_atom(mConnection, 0, static_cast<uint16_t>(strlen(inName)), inName), nullptr);
  xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
  free(reply);
  return atom;
}

void OtherClient::SetTitle(xcb_window_t inWindow, const std::string& inTitle) {
  xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, inWindow, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 8,
                      static_cast<uint32_t>(inTitle.size()), inTitle.data());
  Sync();
}

xcb_window_t OtherClient::ListOwnWindow(const std::string& inTitle) {
  xcb_window_t window = xcb_generate_id(mConnection);
  xcb_create_window(mConnection, XCB_COPY_FROM_PARENT, window, mRoot, 0, 0, 100, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  uint32_t pid = static_cast<uint32_t>(QCoreApplication::applicationPid());
  xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
  SetTitle(window, inTitle);
  xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, mRoot, Atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 32, 1, &window);
  Sync();
  return window;
}

int RunProgram(const QString& inProgram, const QStringList& inArguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(inProgram, inArguments);
  if (!process.waitForFinished(20000)) return -1;
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void X11DesktopTest::SetUp() {
  std::string error;
  mDesktop = x11::X11Desktop::Connect("", error);
  ASSERT_TRUE(mDesktop) << error;
}

void X11DesktopTest::TearDown() { mDesktop.reset(); }

bool X11DesktopTest::ActivateWindow(WindowId inWindow, double inTimeout) {
  std::optional<bool> answer;
  D().GetWindowActions().Activate(inWindow, inTimeout, [&](bool confirmed) { answer = confirmed; });
  WaitUntil([&] { return answer.has_value(); }, static_cast<int>(inTimeout * 1000) + 2000);
  return answer.value_or(false);
}

void X11DesktopTest::PostKeystroke(uint16_t inMacKey, uint32_t inModifiers) {
  InputPoster& poster = D().GetInputPoster();
  std::vector<uint16_t> modifierKeys;
  if (inModifiers & kModifierShift) modifierKeys.push_back(kMacKeyShift);
  if (inModifiers & kModifierControl) modifierKeys.push_back(kMacKeyControl);
  if (inModifiers & kModifierOption) modifierKeys.push_back(D().GetKeyboard().LevelThreeKey());
  if (inModifiers & kModifierCommand) modifierKeys.push_back(kMacKeyCommand);
  for (uint16_t key : modifierKeys) poster.PostKey(key, true);
  poster.PostKey(inMacKey, true);
  poster.PostKey(inMacKey, false);
  for (uint16_t key : modifierKeys) poster.PostKey(key, false);
}

bool X11DesktopTest::WaitForWindow(WindowId inWindow) {
  return WaitUntil([&] { return D().GetWindowList().Window(inWindow).has_value(); });
}

}  // namespace qvdesktop::test
