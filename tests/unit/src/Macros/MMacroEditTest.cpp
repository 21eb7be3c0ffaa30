// Asking the editor to show a macro: the commands reach a stand-in editor on the session bus
// with the identifier as their argument, and an editor that is missing or silent is logged.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <mutex>

#include "support/EngineTestSupport.h"
#include "SystemServices/EditorRequests.h"
#include "support/EventLoopWaits.h"
#include "Macros/MMacro.h"

namespace {

using Strings = std::vector<std::string>;

// The editor, played by a second connection to the session bus. It notes each command it gets
// ("Activate", "EditMacro <argument>") and answers it, unless it is told to stay silent.
class StandInEditor : public QDBusVirtualObject {
 public:
  explicit StandInEditor(bool inAnswers)
      : mAnswers(inAnswers), mConnection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection)) {
    mRegistered = mConnection.registerService(qvservices::kEditorBusName) &&
                  mConnection.registerVirtualObject(qvservices::kEditorObjectPath, this);
  }
  ~StandInEditor() override {
    mConnection.unregisterObject(qvservices::kEditorObjectPath);
    mConnection.unregisterService(qvservices::kEditorBusName);
    QDBusConnection::disconnectFromBus(kConnection);
  }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() != qvservices::kEditorInterface) return false;
    std::string command = message.member().toStdString();
    for (const QVariant& argument : message.arguments()) command += " " + argument.toString().toStdString();
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mCommands.push_back(command);
    }
    if (mAnswers) connection.send(message.createReply());
    return true;
  }
  QString introspect(const QString&) const override { return QString(); }

  Strings Commands() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mCommands;
  }

  bool mRegistered = false;

 private:
  static constexpr const char* kConnection = "stand-in-editor";
  const bool mAnswers;
  QDBusConnection mConnection;
  mutable std::mutex mMutex;
  Strings mCommands;
};

class MMacroEditTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus";
  }
  static std::string UIDOf(const MMacro& macro) {
    CFCS uid(macro.GetUID());
    return XTestUTF8(uid.Get());
  }
};

TEST_F(MMacroEditTest, TheEditorIsActivatedAndGetsTheEditUIDOrElseTheMacrosOwnAsItsArgument) {
  StandInEditor editor(true);
  ASSERT_TRUE(editor.mRegistered);
  struct Case {
    const char* label;
    const char* editUID;  // none: the macro's own UID is shown
  };
  // Quotes, backslashes and line breaks would break out of script text; here they are data.
  const Case cases[] = {{"own UID", nullptr}, {"group's UID", "8C1F0F4E-group"}, {"script-like", "x\"\n end tell\\"}};
  size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MMacro macro;
    if (c.editUID) macro.SetEditUID(CFCS(CFStringCreateWithCString(nullptr, c.editUID, kCFStringEncodingUTF8)).Get());
    macro.EditMacro();
    sent += 2;
    ASSERT_TRUE(PumpUntil([&] { return editor.Commands().size() == sent; }));
    const Strings commands = editor.Commands();
    EXPECT_EQ(Strings(commands.end() - 2, commands.end()),
              (Strings{"Activate", "EditMacro " + (c.editUID ? std::string(c.editUID) : UIDOf(macro))}));
  }
}

TEST_F(MMacroEditTest, AMissingOrSilentEditorIsLoggedAndNothingMoreIsSent) {
  const auto failure = [](const MMacro& macro, const std::string& error) {
    return "EditMacro " + UIDOf(macro) + ": the editor did not answer: org.freedesktop.DBus.Error." + error;
  };
  {
    MMacro macro;
    macro.EditMacro();
    ASSERT_TRUE(PumpUntil([&] { return !LogLinesWith(failure(macro, "NameHasNoOwner")).empty(); }));
  }
  StandInEditor silent(false);
  ASSERT_TRUE(silent.mRegistered);
  MMacro macro;
  macro.EditMacro();
  ASSERT_TRUE(PumpUntil([&] { return !LogLinesWith(failure(macro, "NoReply")).empty(); },
                        4 * qvservices::kEditorReplyTimeoutMs));
  EXPECT_EQ(silent.Commands(), Strings{"Activate"});
}

}  // namespace
