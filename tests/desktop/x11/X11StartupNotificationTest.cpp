// Startup notification of launches: the message form and its pieces, the id a launched program
// finds in DESKTOP_STARTUP_ID announced on the root window with the entry's facts, and a launch
// that cannot start taken back and explained.
#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "desktop/x11/StartupNotification.h"
#include "support/DesktopTestSupport.h"

namespace qvdesktop::test {
namespace {

TEST(StartupMessageTest, ValuesAreQuotedWhenTheyMustBeAndTheMessageGoesInPaddedPieces) {
  EXPECT_EQ(x11::FormatStartupMessage("new", {{"ID", "a_TIME5"}, {"NAME", "Text Editor"}, {"ICON", ""},
                                              {"BIN", R"(/opt/my "quoted"\prog)"}}),
            R"(new: ID=a_TIME5 NAME="Text Editor" BIN="/opt/my \"quoted\"\\prog")");
  EXPECT_EQ(x11::FormatStartupMessage("remove", {{"ID", "x"}}), "remove: ID=x");

  const struct {
    size_t length;
    size_t pieces;
  } cases[] = {{0, 1}, {19, 1}, {20, 2}, {39, 2}, {40, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string message(c.length, 'm');
    const std::vector<std::string> pieces = x11::StartupMessagePieces(message);
    ASSERT_EQ(pieces.size(), c.pieces);
    std::string joined;
    for (const std::string& piece : pieces) {
      EXPECT_EQ(piece.size(), 20u);
      joined += piece;
    }
    EXPECT_EQ(joined.substr(0, c.length), message);
    EXPECT_EQ(joined.find_first_not_of('\0', c.length), std::string::npos);  // NUL-terminated, padded
  }
}

// Reads the startup messages broadcast on the root window, as a window manager would.
class StartupWatcher {
 public:
  StartupWatcher() {
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(mClient.Raw(), mClient.Root(), XCB_CW_EVENT_MASK, &mask);
    mClient.Sync();
    mBegin = mClient.Atom("_NET_STARTUP_INFO_BEGIN");
    mMore = mClient.Atom("_NET_STARTUP_INFO");
  }
  // The messages complete so far.
  const std::vector<std::string>& Messages() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(mClient.Raw())) {
      if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
        auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
        if (message->type == mBegin) mPartial.clear();
        if (message->type == mBegin || message->type == mMore) {
          const char* bytes = reinterpret_cast<const char*>(message->data.data8);
          const size_t length = strnlen(bytes, 20);
          mPartial.append(bytes, length);
          if (length < 20) mMessages.push_back(std::exchange(mPartial, {}));
        }
      }
      free(event);
    }
    return mMessages;
  }
  bool WaitForMessageStarting(const std::string& inStart) {
    return WaitUntil([&] {
      for (const std::string& m : Messages())
        if (m.rfind(inStart, 0) == 0) return true;
      return false;
    });
  }

 private:
  OtherClient mClient;
  xcb_atom_t mBegin = XCB_NONE, mMore = XCB_NONE;
  std::string mPartial;
  std::vector<std::string> mMessages;
};

class X11StartupNotificationTest : public X11DesktopTest {
 protected:
  DesktopEntry Entry(const std::string& inExec) {
    DesktopEntry entry;
    entry.id = "org.example.Started.desktop";
    entry.path = "/nowhere/org.example.Started.desktop";
    entry.type = "Application";
    entry.name = "Started Example";
    entry.icon = "started-icon";
    entry.startupWMClass = "StartedClass";
    entry.exec = inExec;
    return entry;
  }
};

TEST_F(X11StartupNotificationTest, ALaunchedProgramFindsItsAnnouncedStartupId) {
  StartupWatcher watcher;
  QTemporaryDir logDir;
  const QString logPath = logDir.filePath("started.log");
  const DesktopEntry entry = Entry(TestClient::Program() + " --window Started --log %f");
  LaunchResult launched = D().GetProcessControl().Launch(entry, {logPath.toStdString()});
  ASSERT_TRUE(launched.ok) << launched.error;
  QFile log(logPath);
  ASSERT_TRUE(WaitUntil([&] { return log.exists() && log.size() > 0; }));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString first = QString::fromUtf8(log.readLine()).trimmed();
  ASSERT_TRUE(first.startsWith("startup-id ")) << first.toStdString();
  const std::string id = first.mid(11).toStdString();
  EXPECT_THAT(id, ::testing::MatchesRegex(R"(quorvane-[0-9]+-[0-9]+_TIME[0-9]+)"));

  ASSERT_TRUE(watcher.WaitForMessageStarting("new: ID=" + id + " "));
  std::string announced;
  for (const std::string& m : watcher.Messages())
    if (m.rfind("new: ID=" + id + " ", 0) == 0) announced = m;
  for (const std::string& part : {std::string("NAME=\"Started Example\""), std::string("SCREEN=0"),
                                  "BIN=" + TestClient::Program(), std::string("WMCLASS=StartedClass"),
                                  std::string("ICON=started-icon"), "TIMESTAMP=" + id.substr(id.rfind("_TIME") + 5)})
    EXPECT_THAT(announced, ::testing::HasSubstr(part));
  for (const ProcessIdentity& process : launched.processes) D().GetProcessControl().Terminate(process);
}

TEST_F(X11StartupNotificationTest, ALaunchThatCannotStartIsTakenBackAndSaysWhy) {
  StartupWatcher watcher;
  const LaunchResult launched = D().GetProcessControl().Launch(Entry("/nonexistent/started-program --flag"), {});
  EXPECT_FALSE(launched.ok);
  EXPECT_TRUE(launched.processes.empty());
  EXPECT_THAT(launched.error, ::testing::HasSubstr("org.example.Started.desktop: cannot start /nonexistent/started-program: "));
  EXPECT_GT(launched.error.size(), std::string("org.example.Started.desktop: cannot start /nonexistent/started-program: ").size());
  ASSERT_TRUE(watcher.WaitForMessageStarting("remove: ID="));
  std::string newId, removedId;
  for (const std::string& m : watcher.Messages()) {
    if (m.rfind("new: ID=", 0) == 0) newId = m.substr(8, m.find(' ', 8) - 8);
    if (m.rfind("remove: ID=", 0) == 0) removedId = m.substr(11);
  }
  EXPECT_FALSE(newId.empty());
  EXPECT_EQ(removedId, newId);
}

}  // namespace
}  // namespace qvdesktop::test
