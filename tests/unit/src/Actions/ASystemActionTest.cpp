// The system action against stand-ins for logind, the screen saver and UDisks2 on a private
// bus: what each command asks, which drives an eject reaches, and what a missing service
// leaves in the log and in the seconds saved.
#include <gmock/gmock.h>

#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Actions/ASystemAction.h"
#include "SystemServices/ServiceBuses.h"
#include "SystemServices/SystemCommands.h"
#include "support/EngineTestSupport.h"
#include "support/FakeBusServices.h"

using InterfaceProperties = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceProperties>;
Q_DECLARE_METATYPE(InterfaceProperties)
Q_DECLARE_METATYPE(ManagedObjects)

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ASystemActionTest : public NotificationTest {
 protected:
  void SetUp() override {
    NotificationTest::SetUp();
    ASSERT_FALSE(mBus.Address().isEmpty());
    qvservices::UseBusForServicesForTesting(mBus.Address().toStdString());
    // Never the machine's own sound server.
    setenv("PULSE_SERVER", ("unix:" + mRoot + "/no-sound-server").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("PULSE_SERVER");
    qvservices::UseBusForServicesForTesting("");
    NotificationTest::TearDown();
  }
  static float Run(SInt32 inCommand) {
    ASystemAction action;
    action.SetSystemAction(inCommand);
    return action.DoAction();
  }

  BusForEveryUser mBus;
};

QVariantMap Drive(bool inOptical, bool inMedia) {
  return {{"Ejectable", true},
          {"MediaAvailable", inMedia},
          {"MediaCompatibility", inOptical ? QStringList{"optical_cd", "optical_dvd"} : QStringList{"thumb"}}};
}

TEST_F(ASystemActionTest, PowerSessionAndScreenSaverCommandsReachTheirServices) {
  FakeBusService logind(mBus.Address(), "org.freedesktop.login1");
  FakeBusService screenSaver(mBus.Address(), "org.freedesktop.ScreenSaver");
  ASSERT_TRUE(logind.Registered() && screenSaver.Registered());
  setenv("XDG_SESSION_ID", "c7", 1);
  EXPECT_EQ(Run(ASystemAction::kSleep), 2.0f);
  EXPECT_EQ(Run(ASystemAction::kRestart), 2.0f);
  EXPECT_EQ(Run(ASystemAction::kShutdown), 2.0f);
  EXPECT_EQ(Run(ASystemAction::kLogOut), 2.0f);
  EXPECT_EQ(Run(ASystemAction::kActivateScreenSaver), 4.0f);
  unsetenv("XDG_SESSION_ID");
  ASSERT_TRUE(PumpUntil([&] { return logind.Calls().size() == 4 && screenSaver.Calls().size() == 1; }));
  EXPECT_THAT(logind.Members(), ElementsAre("Suspend", "Reboot", "PowerOff", "TerminateSession"));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(logind.Calls()[i].interface, "org.freedesktop.login1.Manager");
    EXPECT_EQ(logind.Calls()[i].arguments, QVariantList{true}) << "interactive";
  }
  EXPECT_EQ(logind.Calls()[3].arguments, QVariantList{QString("c7")});
  EXPECT_EQ(screenSaver.Calls()[0].member, "SetActive");
  EXPECT_EQ(screenSaver.Calls()[0].arguments, QVariantList{true});
}

TEST_F(ASystemActionTest, BrightnessStepsTheFirstBacklightWithinItsRangeThroughLogind) {
  const std::string folder = mRoot + "/backlight";
  std::filesystem::create_directories(folder + "/intel_backlight");
  std::filesystem::create_directories(folder + "/zz_other");
  auto write = [&](const std::string& inName, const std::string& inValue) {
    std::ofstream(folder + "/intel_backlight/" + inName) << inValue << "\n";
  };
  write("max_brightness", "1600");
  qvservices::UseBacklightFolderForTesting(folder);
  FakeBusService logind(mBus.Address(), "org.freedesktop.login1");
  const struct {
    SInt32 command;
    const char* current;
    uint set;
  } cases[] = {{ASystemAction::kIncreaseBrightness, "800", 900},
               {ASystemAction::kDecreaseBrightness, "800", 700},
               {ASystemAction::kIncreaseBrightness, "1550", 1600},
               {ASystemAction::kDecreaseBrightness, "30", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current);
    write("brightness", c.current);
    const size_t before = logind.Calls().size();
    EXPECT_EQ(Run(c.command), 2.0f);
    ASSERT_TRUE(PumpUntil([&] { return logind.Calls().size() == before + 1; }));
    const FakeBusCall& call = logind.Calls().back();
    EXPECT_EQ(call.path, "/org/freedesktop/login1/session/auto");
    EXPECT_EQ(call.interface, "org.freedesktop.login1.Session");
    EXPECT_EQ(call.member, "SetBrightness");
    EXPECT_EQ(call.arguments, (QVariantList{QString("backlight"), QString("intel_backlight"), c.set}));
  }
  // Without a readable backlight nothing is asked.
  qvservices::UseBacklightFolderForTesting(mRoot + "/none");
  EXPECT_EQ(Run(ASystemAction::kIncreaseBrightness), 0.0f);
  qvservices::UseBacklightFolderForTesting("");
  const std::vector<std::string> log = LogMessages();
  EXPECT_EQ(std::count(log.begin(), log.end(), "System action IncreaseBrightness not performed: no backlight can be read"), 1);
}

TEST_F(ASystemActionTest, AMissingServiceIsLoggedByNameAndSavesNothing) {
  const struct {
    SInt32 command;
    const char* line;
  } cases[] = {
      {ASystemAction::kSleep, "System action Sleep not performed: org.freedesktop.login1 does not answer on the bus"},
      {ASystemAction::kLogOut, "System action LogOut not performed: org.freedesktop.login1 does not answer on the bus"},
      {ASystemAction::kActivateScreenSaver,
       "System action ActivateScreenSaver not performed: org.freedesktop.ScreenSaver does not answer on the bus"},
      {ASystemAction::kOpenCloseCDROM,
       "System action OpenCloseCDROM not performed: org.freedesktop.UDisks2 does not answer on the bus"},
      // No sound server runs for the tests.
      {ASystemAction::kMuteVolume, "System action MuteVolume not performed: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Run(c.command), 0.0f);
    const std::vector<std::string> log = LogMessages();
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(c.line, 0) == 0; }), 1);
  }
}

TEST_F(ASystemActionTest, EjectReachesTheDrivesHoldingADiscElseOpensTheEmptyTrays) {
  qDBusRegisterMetaType<InterfaceProperties>();
  qDBusRegisterMetaType<ManagedObjects>();
  const std::string prefix = "/org/freedesktop/UDisks2/drives/";
  const struct {
    const char* what;
    std::vector<std::pair<std::string, QVariantMap>> drives;
    std::vector<std::string> ejected;
  } cases[] = {
      {"a disc in one of two drives",
       {{"dvd", Drive(true, true)}, {"cd", Drive(true, false)}, {"stick", Drive(false, true)}}, {"dvd"}},
      {"no disc anywhere", {{"dvd", Drive(true, false)}, {"cd", Drive(true, false)}, {"stick", Drive(false, true)}},
       {"cd", "dvd"}},
      {"no optical drive", {{"stick", Drive(false, true)}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeBusService udisks(mBus.Address(), "org.freedesktop.UDisks2");
    ASSERT_TRUE(udisks.Registered());
    ManagedObjects objects;
    for (const auto& [name, drive] : c.drives)
      objects[QDBusObjectPath(QString::fromStdString(prefix + name))]["org.freedesktop.UDisks2.Drive"] = drive;
    udisks.SetAnswer("GetManagedObjects", [&](const QDBusMessage&) { return QVariantList{QVariant::fromValue(objects)}; });

    EXPECT_EQ(Run(ASystemAction::kOpenCloseCDROM), 2.0f);
    ASSERT_TRUE(PumpUntil([&] { return udisks.Calls().size() == 1 + c.ejected.size(); }));
    PumpFor(50);
    std::vector<std::string> ejected;
    for (const FakeBusCall& call : udisks.Calls())
      if (call.member == "Eject") ejected.push_back(call.path.substr(prefix.size()));
    std::sort(ejected.begin(), ejected.end());
    EXPECT_EQ(ejected, c.ejected);
  }
}

TEST_F(ASystemActionTest, TheCommandIsStoredByExactNameAndAnythingElseIsTheBell) {
  const struct {
    CFStringRef stored;  // NULL: no key
    SInt32 read;
  } cases[] = {{CFSTR("Restart"), ASystemAction::kRestart},
               {CFSTR("DecreaseBrightness"), ASystemAction::kDecreaseBrightness},
               {CFSTR("restart"), ASystemAction::kSystemBeep},
               {NULL, ASystemAction::kSystemBeep}};
  for (const auto& c : cases) {
    CFContainer<CFMutableDictionaryRef> stored(CreateDictionaryOf({}));
    CFDictionarySetValue(stored.Get(), CFSTR("MacroActionType"), CFSTR("SystemAction"));
    if (c.stored) CFDictionarySetValue(stored.Get(), CFSTR("SystemAction"), c.stored);
    std::unique_ptr<HBaseAction> read(HBaseAction::CreateFromDictionary(stored.Get()));
    EXPECT_EQ(static_cast<ASystemAction*>(read.get())->GetSystemAction(), c.read);
    CFContainer<CFMutableDictionaryRef> written(read->CreateDictionary());
    std::unique_ptr<HBaseAction> again(HBaseAction::CreateFromDictionary(written.Get()));
    EXPECT_EQ(static_cast<ASystemAction*>(again.get())->GetSystemAction(), c.read);
  }
  EXPECT_EQ(Run(ASystemAction::kSystemBeep), 0.0f);
}

}  // namespace
