// The text, input and script actions as the engine program runs them on the test desktop, sent
// to it as action dictionaries over its bus: a long typed text with a token and then a paste,
// clicks and scrolls where they are aimed, a shell script's results window, and a cancelled
// script that goes with everything it started, and a program's buttons and menu items pressed
// over AT-SPI.
#include <signal.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QDate>
#include <QDBusPendingCall>
#include <QImage>
#include <QProcess>
#include <QUrl>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Accessibility/AtspiElements.h"
#include "support/DesktopTestSupport.h"
#include "support/EngineOnDesktopTestSupport.h"

namespace {

using qvdesktop::test::ActivateAndWait;
using qvdesktop::test::ClientOptions;
using qvdesktop::test::EngineOnDesktop;
using qvdesktop::test::EngineProcess;
using qvdesktop::test::OtherClient;
using qvdesktop::test::RunFor;
using qvdesktop::test::TestClient;
using qvdesktop::test::WaitUntil;

QString XmlEscaped(const QString& inText) { return inText.toHtmlEscaped(); }

// An action dictionary as do script takes it: the type and its keys, values as written.
QString Action(const char* inType, const QString& inKeys) {
  return QStringLiteral("<dict><key>MacroActionType</key><string>%1</string>%2</dict>").arg(inType, inKeys);
}
QString StringKey(const char* inKey, const QString& inValue) {
  return QStringLiteral("<key>%1</key><string>%2</string>").arg(inKey, XmlEscaped(inValue));
}
QString IntegerKey(const char* inKey, int inValue) {
  return QStringLiteral("<key>%1</key><integer>%2</integer>").arg(inKey).arg(inValue);
}
QString BoolKey(const char* inKey, bool inValue) {
  return QStringLiteral("<key>%1</key><%2/>").arg(inKey, inValue ? "true" : "false");
}

bool IsAlive(pid_t inPid) {
  std::ifstream stat("/proc/" + std::to_string(inPid) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

class ActionsOnDesktop : public EngineOnDesktop {
 protected:
  void SetUp() override {
    EngineOnDesktop::SetUp();
    mEngine = Start();
    ASSERT_TRUE(WaitForLogLine("Engine Started"));
    mClient = std::make_unique<TestClient>(ClientOptions({"Target"}));
    mWindow = mClient->Window("Target");
    ASSERT_NE(mWindow, qvdesktop::kNoWindow);
    ASSERT_TRUE(ActivateAndWait(mOther, mWindow));
    RunFor(300);
  }
  void TearDown() override {
    if (mEngine) {
      mEngine->Signal(SIGTERM);
      EXPECT_EQ(mEngine->WaitForExit(10000), 0);
    }
    EngineOnDesktop::TearDown();
  }

  // Do script answers once what it started has ended.
  static QDBusPendingCall Send(const QString& inAction, int inTimeoutMs = 120000) {
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(qvservices::kEngineBusName),
                                                       QString::fromLatin1(qvservices::kEngineObjectPath),
                                                       QString::fromLatin1(qvservices::kEngineInterface),
                                                       QStringLiteral("DoScript"));
    call.setArguments({inAction});
    return QDBusConnection::sessionBus().asyncCall(call, inTimeoutMs);
  }
  static bool RunToEnd(const QString& inAction, int inTimeoutMs = 120000) {
    QDBusPendingCall pending = Send(inAction, inTimeoutMs);
    if (!WaitUntil([&] { return pending.isFinished(); }, inTimeoutMs + 1000)) return false;
    EXPECT_FALSE(pending.isError()) << pending.error().message().toStdString();
    return !pending.isError();
  }

  // The outer frame's top-left corner of the client window (decorations included).
  QPoint FrameOrigin() {
    auto translate = xcb_translate_coordinates_reply(
        mOther.Raw(), xcb_translate_coordinates(mOther.Raw(), mWindow, mOther.Root(), 0, 0), nullptr);
    QPoint origin(translate ? translate->dst_x : 0, translate ? translate->dst_y : 0);
    free(translate);
    xcb_get_property_reply_t* extents = xcb_get_property_reply(
        mOther.Raw(),
        xcb_get_property(mOther.Raw(), 0, mWindow, mOther.Atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4), nullptr);
    if (extents && xcb_get_property_value_length(extents) >= 16) {
      const uint32_t* values = static_cast<const uint32_t*>(xcb_get_property_value(extents));
      origin -= QPoint(int(values[0]), int(values[2]));
    }
    free(extents);
    return origin;
  }
  QPoint InnerOrigin() {
    auto translate = xcb_translate_coordinates_reply(
        mOther.Raw(), xcb_translate_coordinates(mOther.Raw(), mWindow, mOther.Root(), 0, 0), nullptr);
    const QPoint origin(translate ? translate->dst_x : 0, translate ? translate->dst_y : 0);
    free(translate);
    return origin;
  }
  // A managed window whose title is the text; XCB_NONE when there is none.
  xcb_window_t WindowTitled(const std::string& inTitle) {
    xcb_get_property_reply_t* list = xcb_get_property_reply(
        mOther.Raw(),
        xcb_get_property(mOther.Raw(), 0, mOther.Root(), mOther.Atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 1024),
        nullptr);
    xcb_window_t found = XCB_NONE;
    if (list) {
      const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list));
      const int count = xcb_get_property_value_length(list) / 4;
      for (int i = 0; i < count && found == XCB_NONE; ++i) {
        xcb_get_property_reply_t* name = xcb_get_property_reply(
            mOther.Raw(),
            xcb_get_property(mOther.Raw(), 0, windows[i], mOther.Atom("_NET_WM_NAME"), mOther.Atom("UTF8_STRING"), 0, 256),
            nullptr);
        if (name && std::string(static_cast<const char*>(xcb_get_property_value(name)),
                                size_t(xcb_get_property_value_length(name))) == inTitle)
          found = windows[i];
        free(name);
      }
    }
    free(list);
    return found;
  }
  void Shoot(const char* inName) { qvdesktop::test::Shoot(mOther, inName); }
  QStringList LinesStartingWith(const QString& inPrefix) const {
    QStringList found;
    for (const QString& line : mClient->Lines())
      if (line.startsWith(inPrefix)) found << line;
    return found;
  }

  OtherClient mOther;
  std::unique_ptr<EngineProcess> mEngine;
  std::unique_ptr<TestClient> mClient;
  qvdesktop::WindowId mWindow = qvdesktop::kNoWindow;
};

TEST_F(ActionsOnDesktop, ALongTypedTextWithATokenArrivesWholeAndInOrderAndThenAnotherIsPasted) {
  // Every printable ASCII character, over and over, with a date token in the middle.
  QString text;
  for (int i = 0; text.size() < 3000; ++i) text += QChar(32 + i % 95);
  text.insert(1500, QStringLiteral("[%ICUDateTime%yyyy%]"));
  QString expected = text;
  expected.replace(QStringLiteral("%ICUDateTime%yyyy%"), QString::number(QDate::currentDate().year()));
  ASSERT_GE(expected.size(), 3000);
  ASSERT_TRUE(RunToEnd(Action("InsertText", StringKey("Text", text) + BoolKey("Paste", false))));
  EXPECT_TRUE(WaitUntil([&] { return mClient->TypedText("Target").size() >= expected.size(); }, 10000));
  const QString typed = mClient->TypedText("Target");
  EXPECT_EQ(typed.size(), expected.size());
  EXPECT_EQ(typed.toStdString(), expected.toStdString());

  // The paste: the text on the clipboard, served by the engine, and the editing shortcut posted.
  const int keysBefore = int(LinesStartingWith("key Target ").size());
  ASSERT_TRUE(RunToEnd(Action("InsertText", StringKey("Text", "pasted & kept") + BoolKey("Paste", true))));
  QProcess xclip;
  xclip.start("xclip", {"-o", "-selection", "clipboard"});
  ASSERT_TRUE(xclip.waitForFinished(5000));
  EXPECT_EQ(xclip.readAllStandardOutput().toStdString(), "pasted & kept");
  EXPECT_TRUE(WaitUntil([&] { return mClient->TypedText("Target").endsWith(QChar(0x16)); }, 3000))
      << "Control-V reached the window";
  EXPECT_GT(int(LinesStartingWith("key Target ").size()), keysBefore);
}

TEST_F(ActionsOnDesktop, ClicksAndScrollsLandAtTheComputedPoints) {
  const QPoint frame = FrameOrigin(), inner = InnerOrigin();
  // From the window's top-left corner, decorations included.
  const QPoint fromWindow = frame + QPoint(30, 60);
  ASSERT_TRUE(RunToEnd(Action("MouseMoveAndClick", StringKey("Action", "MoveAndClick") + StringKey("Relative", "Window") +
                                                       StringKey("RelativeCorner", "TopLeft") +
                                                       IntegerKey("HorizontalPosition", 30) +
                                                       IntegerKey("VerticalPosition", 60))));
  EXPECT_TRUE(mClient->WaitForLine(QStringLiteral("click Target 1 %1 %2").arg(fromWindow.x()).arg(fromWindow.y())))
      << LinesStartingWith("click").join("; ").toStdString();
  // From the screen's top-left corner.
  const QPoint fromScreen = inner + QPoint(50, 70);
  ASSERT_TRUE(RunToEnd(Action("MouseMoveAndClick", StringKey("Action", "MoveAndClick") + StringKey("Relative", "Screen") +
                                                       IntegerKey("HorizontalPosition", fromScreen.x()) +
                                                       IntegerKey("VerticalPosition", fromScreen.y()))));
  EXPECT_TRUE(mClient->WaitForLine(QStringLiteral("click Target 1 %1 %2").arg(fromScreen.x()).arg(fromScreen.y())))
      << LinesStartingWith("click").join("; ").toStdString();

  // The pointer is over the window: 23 lines up, then 4 to the right.
  ASSERT_TRUE(RunToEnd(Action("ScrollWheelEvent", IntegerKey("ScrollAmount", 23) + StringKey("ScrollDirection", "Vertical"))));
  ASSERT_TRUE(RunToEnd(Action("ScrollWheelEvent", IntegerKey("ScrollAmount", -4) + StringKey("ScrollDirection", "Horizontal"))));
  const auto sums = [&] {
    int x = 0, y = 0;
    for (const QString& line : LinesStartingWith("wheel Target ")) {
      x += line.section(' ', 2, 2).toInt();
      y += line.section(' ', 3, 3).toInt();
    }
    return QPoint(x, y);
  };
  EXPECT_TRUE(WaitUntil([&] { return sums() == QPoint(-4 * 120, 23 * 120); }, 3000))
      << sums().x() << "," << sums().y();
}

TEST_F(ActionsOnDesktop, AShellScriptsOutputOpensTheResultsWindow) {
  ASSERT_TRUE(RunToEnd(Action("ExecuteShellScript", StringKey("Text", "echo 'Hello from the shell script'; uname -s") +
                                                        BoolKey("UseText", true) + StringKey("DisplayKind", "Window"))));
  xcb_window_t results = XCB_NONE;
  EXPECT_TRUE(WaitUntil([&] { return (results = WindowTitled("Quorvane - Shell Script Results")) != XCB_NONE; }, 5000));
  RunFor(500);  // painted
  Shoot("shell-script-results");
}

TEST_F(ActionsOnDesktop, ACancelledScriptEndsWithEverythingItStarted) {
  QTemporaryDir folder;
  const std::string pids = folder.path().toStdString() + "/pids";
  const QString script = QString::fromStdString("sleep 60 & echo $$ $! > '" + pids + "'; sleep 60");
  QDBusPendingCall running =
      Send(Action("ExecuteShellScript", StringKey("Text", script) + BoolKey("UseText", true) + StringKey("DisplayKind", "None")));
  std::vector<pid_t> started;
  ASSERT_TRUE(WaitUntil([&] {
    std::ifstream in(pids);
    started.clear();
    for (pid_t pid; in >> pid;) started.push_back(pid);
    return started.size() == 2;
  }, 10000));
  for (pid_t pid : started) EXPECT_TRUE(IsAlive(pid));
  ASSERT_TRUE(RunToEnd(Action("Cancel", "")));
  EXPECT_TRUE(WaitUntil([&] { return !IsAlive(started[0]) && !IsAlive(started[1]); }, 5000));
  for (pid_t pid : started)
    if (IsAlive(pid)) kill(pid, SIGKILL);
  EXPECT_TRUE(WaitUntil([&] { return running.isFinished(); }, 5000)) << "the script's do script was answered";
}

}  // namespace

namespace {

QString MenuKey(const QStringList& inPath) {
  QString titles;
  for (const QString& title : inPath) titles += QStringLiteral("<string>%1</string>").arg(XmlEscaped(title));
  return QStringLiteral("<key>Menu</key><array>%1</array>").arg(titles);
}

TEST_F(ActionsOnDesktop, AProgramsButtonsAndMenuItemsArePressedOverAtspi) {
  TestClient dialog(ClientOptions({"Dialog"}).MenuBar());
  const qvdesktop::WindowId window = dialog.Window("Dialog");
  ASSERT_NE(window, qvdesktop::kNoWindow);
  // The accessibility bus starts on demand and the program joins it a moment after it shows.
  ASSERT_TRUE(WaitUntil(
      [&] {
        AXUIElementRef bar = qvax::CreateAtspiMenuBar(dialog.Pid());
        if (bar) CFRelease(bar);
        return bar != nullptr;
      },
      20000))
      << "the program is not on the accessibility bus";
  ASSERT_TRUE(ActivateAndWait(mOther, window));
  RunFor(300);

  // The disabled OK is passed over for Done; a toggle button, a check box and a radio button.
  const struct {
    const char* name;
    const char* pressed;
  } buttons[] = {{"OK|Done", "Done"}, {"Bold", "Bold"}, {"Wrap", "Wrap"}, {"Small", "Small"}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.name);
    ASSERT_TRUE(RunToEnd(Action("PressButton", StringKey("ButtonName", b.name))));
    EXPECT_TRUE(dialog.WaitForLine(QStringLiteral("pressed Dialog %1").arg(b.pressed), 5000));
  }
  const struct {
    QStringList path;
    const char* chosen;
  } items[] = {{{"File", "Save"}, "Save"}, {{"File", "Export\u2026"}, "Export..."}, {{"File", "Recent", "Notes"}, "Notes"}};
  for (const auto& i : items) {
    SCOPED_TRACE(i.chosen);
    ASSERT_TRUE(RunToEnd(Action("SelectMenuItem", StringKey("TargetingType", "Front") + MenuKey(i.path))));
    EXPECT_TRUE(dialog.WaitForLine(QStringLiteral("menu Dialog %1").arg(QString::fromLatin1(QUrl::toPercentEncoding(i.chosen))), 5000));
  }
  RunFor(300);
  std::vector<std::string> pressed;
  for (const QString& line : dialog.Lines())
    if (line.startsWith("pressed ") || line.startsWith("menu ")) pressed.push_back(line.toStdString());
  EXPECT_EQ(pressed, (std::vector<std::string>{"pressed Dialog Done", "pressed Dialog Bold", "pressed Dialog Wrap", "pressed Dialog Small",
                                  "menu Dialog Save", "menu Dialog Export...", "menu Dialog Notes"}));
}

}  // namespace
