// The music-player and movie-player actions against stand-in MPRIS players on a private bus,
// and the workflow action with real child processes: what reaches the player, which player is
// chosen, and that a workflow is waited for and ends with its whole group.
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/stat.h>

#include <QDBusVariant>
#include <fstream>
#include <memory>

#include "Actions/AExecuteWorkflow.h"
#include "Actions/APlayerControlActions.h"
#include "Actions/HExecuteActionListManager.h"
#include "CFMethods/XAssert.h"
#include "Carbon/Files.h"
#include "Defines/ZXPreferenceKeys.h"
#include "SystemServices/ServiceBuses.h"
#include "SystemServices/MediaPlayers.h"
#include "XCAF/ZXPreferences.h"
#include "support/EngineTestSupport.h"
#include "support/FakeBusServices.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> gAssertions;
void RecordAssertion(const char* inCondition, const char*, int, int) { gAssertions.emplace_back(inCondition); }

class PlayerActionsTest : public NotificationTest {
 protected:
  void SetUp() override {
    NotificationTest::SetUp();
    ASSERT_FALSE(mBus.Address().isEmpty());
    qvservices::UseBusForServicesForTesting(mBus.Address().toStdString());
  }
  void TearDown() override {
    qvservices::UseBusForServicesForTesting("");
    NotificationTest::TearDown();
  }
  template <class Action>
  static float Run(SInt32 inCommand, CFStringRef inArgument = CFSTR("")) {
    Action action;
    action.SetCommand(inCommand);
    action.SetArgument(inArgument);
    return action.DoAction();
  }
  // The calls the player has had once it has had inCount.
  static std::vector<FakeBusCall> CallsOnceThere(FakeBusService& inPlayer, size_t inCount) {
    EXPECT_TRUE(PumpUntil([&] { return inPlayer.Calls().size() >= inCount; }, 3000));
    PumpFor(20);
    return inPlayer.Calls();
  }

  BusForEveryUser mBus;
};

QVariantList VolumeAnswer(double inVolume) { return {QVariant::fromValue(QDBusVariant(inVolume))}; }

double SetVolumeOf(const FakeBusCall& inCall) {
  EXPECT_EQ(inCall.member, "Set");
  if (inCall.arguments.size() != 3) return -1;
  EXPECT_EQ(inCall.arguments[1].toString().toStdString(), "Volume");
  return inCall.arguments[2].value<QDBusVariant>().variant().toDouble();
}

TEST_F(PlayerActionsTest, CommandsBecomeTheirPlayerCalls) {
  FakeBusService player(mBus.Address(), "org.mpris.MediaPlayer2.fake");
  ASSERT_TRUE(player.Registered());
  const struct {
    const char* what;
    bool movie;
    SInt32 command;
    CFStringRef argument;
    std::string member;
    QVariantList arguments;
  } cases[] = {
      {"play or pause", false, 0, CFSTR(""), "PlayPause", {}},
      {"next track", false, 5, CFSTR(""), "Next", {}},
      {"previous track", false, 6, CFSTR(""), "Previous", {}},
      {"fast forward", false, 3, CFSTR(""), "Seek", {qlonglong(10000000)}},
      {"a named track is opened as a URI", false, 8, CFSTR("file:///music/a%22b.ogg"), "OpenUri",
       {QString("file:///music/a%22b.ogg")}},
      {"movie: play", true, 0, CFSTR(""), "Play", {}},
      {"movie: three frames back", true, 4, CFSTR("3"), "Seek", {qlonglong(-100000)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = player.Calls().size();
    EXPECT_EQ(c.movie ? Run<AQuickTimePlayerControl>(c.command, c.argument) : Run<AiTunesControl>(c.command, c.argument), 10.0f);
    const std::vector<FakeBusCall> calls = CallsOnceThere(player, before + 1);
    ASSERT_EQ(calls.size(), before + 1);
    EXPECT_EQ(calls.back().interface, "org.mpris.MediaPlayer2.Player");
    EXPECT_EQ(calls.back().member, c.member);
    EXPECT_EQ(calls.back().arguments, c.arguments);
  }
}

TEST_F(PlayerActionsTest, VolumesStayWithinTheFullVolumeOfThePlayer) {
  FakeBusService player(mBus.Address(), "org.mpris.MediaPlayer2.fake");
  const struct {
    const char* what;
    bool movie;
    SInt32 command;
    CFStringRef argument;
    double current;  // < 0: not read
    double set;
  } cases[] = {
      {"set to 40", false, AiTunesControl::kSetVolume, CFSTR("40"), -1, 0.4},
      {"set above 100 is full volume", false, AiTunesControl::kSetVolume, CFSTR("150"), -1, 1.0},
      {"a text that is no number is silence", false, AiTunesControl::kSetVolume, CFSTR("loud"), -1, 0.0},
      {"movie: up from 0.95", true, 5, CFSTR(""), 0.95, 1.0},
      {"movie: down from 0.05", true, 6, CFSTR(""), 0.05, 0.0},
      {"music: up from 0.5", false, 11, CFSTR(""), 0.5, 0.6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    player.SetAnswer("Get", [&](const QDBusMessage&) { return VolumeAnswer(c.current); });
    const size_t before = player.Calls().size();
    if (c.movie)
      Run<AQuickTimePlayerControl>(c.command, c.argument);
    else
      Run<AiTunesControl>(c.command, c.argument);
    const size_t expected = before + (c.current < 0 ? 1 : 2);
    const std::vector<FakeBusCall> calls = CallsOnceThere(player, expected);
    ASSERT_EQ(calls.size(), expected);
    if (c.current >= 0) EXPECT_EQ(calls[before].member, "Get");
    EXPECT_NEAR(SetVolumeOf(calls.back()), c.set, 1e-9);
  }
}

TEST_F(PlayerActionsTest, ThePreferredPlayerOfTheRoleElseTheFirstRunningOneElseALogLine) {
  EXPECT_EQ(Run<AiTunesControl>(AiTunesControl::kPlayPause), 10.0f);
  const std::vector<std::string> log = LogMessages();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Player command PlayPause not sent: no media player answers on the bus"), 1);

  FakeBusService alpha(mBus.Address(), "org.mpris.MediaPlayer2.alpha");
  FakeBusService beta(mBus.Address(), "org.mpris.MediaPlayer2.beta");
  Run<AiTunesControl>(AiTunesControl::kPlayPause);
  CallsOnceThere(alpha, 1);
  EXPECT_TRUE(beta.Calls().empty());

  ZXPreferences::SetString(kPref_MusicPlayerBusName, CFSTR("beta"));
  ZXPreferences::SetString(kPref_MoviePlayerBusName, CFSTR("org.mpris.MediaPlayer2.gone"));
  Run<AiTunesControl>(AiTunesControl::kPlayPause);
  CallsOnceThere(beta, 1);
  Run<AQuickTimePlayerControl>(AQuickTimePlayerControl::kPlay);
  CallsOnceThere(alpha, 2);
  EXPECT_EQ(alpha.Calls().size(), 2u);
  EXPECT_EQ(beta.Calls().size(), 1u);
}

TEST_F(PlayerActionsTest, CommandsAreStoredByNameAndRatingsAreTitledAsStars) {
  CFContainer<CFMutableDictionaryRef> bad(CreateDictionaryOf({{"MacroActionType", CFSTR("iTunesControl")},
                                                             {"Command", CFSTR("Teleport")}}));
  const Thrown thrown = ThrownBy([&] { delete HBaseAction::CreateFromDictionary(bad.Get()); });
  EXPECT_EQ(thrown.code, -123);
  EXPECT_EQ(thrown.message, "value >= 0");
  CFContainer<CFMutableDictionaryRef> movie(CreateDictionaryOf({{"MacroActionType", CFSTR("QuickTimePlayerControl")},
                                                               {"Command", CFSTR("StepForward")}}));
  std::unique_ptr<HBaseAction> read(HBaseAction::CreateFromDictionary(movie.Get()));
  CFContainer<CFMutableDictionaryRef> written(read->CreateDictionary());
  EXPECT_EQ(XTestUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(written.Get(), CFSTR("Command")))), "StepForward");
  EXPECT_EQ(XTestUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(written.Get(), CFSTR("Argument")))), "");

  const XAssertionReporter previous = XSetAssertionReporter(RecordAssertion);
  gAssertions.clear();
  const struct {
    SInt32 rating;
    bool fill;
    std::string stars;
  } cases[] = {{70, false, "★★★½"}, {0, false, "0"}, {0, true, "☆☆☆☆☆"}, {45, true, "★★☆☆☆"},
               {130, false, "★★★★★"}};
  for (const auto& c : cases) {
    CFCS stars(HPlayerControlAction::CreateRatingStars(c.rating, c.fill));
    EXPECT_EQ(XTestUTF8(stars.Get()), c.stars) << c.rating;
  }
  XSetAssertionReporter(previous);
  EXPECT_THAT(gAssertions, ElementsAre("0 <= rating && rating <= 100"));
}

class WorkflowActionTest : public NotificationTest {
 protected:
  std::string WriteWorkflow(const std::string& inName, const std::string& inBody, mode_t inMode = 0700) {
    const std::string path = mRoot + "/" + inName;
    std::ofstream(path) << "#!/bin/sh\n" << inBody << "\n";
    chmod(path.c_str(), inMode);
    return path;
  }
  static std::unique_ptr<AExecuteWorkflow> WorkflowAt(const std::string& inPath) {
    auto action = std::make_unique<AExecuteWorkflow>();
    FSRef file;
    if (FSPathMakeRef(reinterpret_cast<const UInt8*>(inPath.c_str()), &file, nullptr) == noErr) action->SetFile(file);
    return action;
  }
  static bool GroupExists(pid_t inGroup) { return kill(-inGroup, 0) == 0 || errno != ESRCH; }
};

TEST_F(WorkflowActionTest, TheMacroWaitsForTheWorkflowToEnd) {
  auto action = WorkflowAt(WriteWorkflow("quick", "sleep 0.2"));
  EXPECT_EQ(action->DoAction(), 10.0f);
  EXPECT_FALSE(action->IsActionCompleted());
  EXPECT_TRUE(PumpUntil([&] { return action->IsActionCompleted(); }, 5000));
  EXPECT_FALSE(action->IsLaunched());
}

TEST_F(WorkflowActionTest, AMissingOrNonExecutableWorkflowIsLoggedAndTheMacroGoesOn) {
  auto missing = WorkflowAt(WriteWorkflow("deleted", "true"));
  unlink((mRoot + "/deleted").c_str());
  EXPECT_EQ(missing->DoAction(), 0.0f);
  EXPECT_TRUE(missing->IsActionCompleted());
  auto plain = WorkflowAt(WriteWorkflow("plain", "true", 0600));
  EXPECT_EQ(plain->DoAction(), 0.0f);
  EXPECT_TRUE(plain->IsActionCompleted());
  const std::vector<std::string> log = LogMessages();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Automator workflow not found"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Automator workflow is not an executable file"), 1);
}

TEST_F(WorkflowActionTest, EndingTheActionEndsTheWorkflowsWholeGroup) {
  // The workflow leaves a child of its own behind, as a runner with helpers would.
  auto action = WorkflowAt(WriteWorkflow("long", "sleep 60 &\nsleep 60"));
  ASSERT_EQ(action->DoAction(), 10.0f);
  const pid_t group = action->RunningPid();
  ASSERT_GT(group, 0);
  PumpFor(100);
  EXPECT_TRUE(GroupExists(group));
  EXPECT_FALSE(action->IsActionCompleted());
  action.reset();
  EXPECT_TRUE(PumpUntil([&] { return !GroupExists(group); }, 5000));
}

// A run that meets its time-out ends, and the workflow with it: a runner that went on would
// be a process nobody waits for.
class WorkflowRunTest : public EngineTest {};

TEST_F(WorkflowRunTest, AWorkflowThatOutlastsTheTimeOutEndsWithItsRun) {
  const std::string path = mRoot + "/stuck";
  // It leads its own group, so its pid is the group's number.
  std::ofstream(path) << "#!/bin/sh\necho $$ > " << mRoot << "/stuck.pid\nsleep 60 &\nsleep 60\n";
  chmod(path.c_str(), 0700);
  FSRef file;
  ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &file, nullptr), noErr);
  AExecuteWorkflow workflow;
  workflow.SetFile(file);
  CFContainer<CFUUIDRef> id(CFUUIDCreate(nullptr));
  new HExecuteActionListManager(workflow, id.Get());
  AdvanceTo(1.0);
  ASSERT_TRUE(HExecuteActionListManager::IsMacroRunning(id.Get()));
  pid_t group = 0;
  ASSERT_TRUE(PumpUntil([&] { return static_cast<bool>(std::ifstream(mRoot + "/stuck.pid") >> group); }, 3000));
  ASSERT_GT(group, 0);
  AdvanceTo(21.5);
  EXPECT_FALSE(HExecuteActionListManager::IsMacroRunning(id.Get()));
  AdvanceTo(23.0);  // past the grace before SIGKILL
  EXPECT_TRUE(PumpUntil([&] { return kill(-group, 0) != 0 && errno == ESRCH; }, 5000));
}

}  // namespace
