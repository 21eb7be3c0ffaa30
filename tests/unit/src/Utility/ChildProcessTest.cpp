// One child process: its group ends with it, and its output never holds up the main loop.
#include <gmock/gmock.h>

#include <signal.h>

#include <QMetaObject>

#include "support/ChildTaskTestSupport.h"
#include "Utility/ChildProcess.h"
#include "Utility/ChildProcessGroup.h"

namespace {

class ChildProcessTest : public ChildTaskTest {
 protected:
  void Start(const char* inScript) {
    mChild = std::make_unique<ChildProcess>();
    mChild->SetOutputHandler([this](const QByteArray& chunk) { mOutput += chunk.toStdString(); });
    mChild->SetExitHandler([this](int) { mExited = true; });
    std::string error;
    ASSERT_TRUE(mChild->Start("/bin/sh", {"-c", inScript}, ChildProcess::Options{}, error)) << error;
  }
  // The pids the script prints, one a line, once it has printed `inCount`.
  std::vector<pid_t> WaitForPids(size_t inCount) {
    EXPECT_TRUE(PumpUntil([&] { return Pids(mOutput).size() >= inCount; })) << mOutput;
    return Pids(mOutput);
  }
  std::unique_ptr<ChildProcess> mChild;
  std::string mOutput;
  bool mExited = false;
};

struct GroupCase {
  const char* name;
  const char* script;  // prints the pids that must end, one a line
  size_t pids;
  bool destroy;  // else Terminate
};

void PrintTo(const GroupCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class ChildProcessGroupTest : public ChildProcessTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(ChildProcessGroupTest, NothingOfTheGroupOutlivesTheGrace) {
  Start(GetParam().script);
  const std::vector<pid_t> pids = WaitForPids(GetParam().pids);
  ASSERT_EQ(pids.size(), GetParam().pids);
  mLeftRunning = pids;
  if (GetParam().destroy)
    mChild.reset();
  else
    mChild->Terminate();
  EXPECT_TRUE(PumpUntil([&] {
    return std::none_of(pids.begin(), pids.end(), IsAlive);
  })) << "still running among " << mOutput;
}

INSTANTIATE_TEST_SUITE_P(
    Descendants, ChildProcessGroupTest,
    ::testing::Values(
        GroupCase{"Grandchild", "sleep 30 & echo $$; echo $!; wait", 2, false},
        // The shell is gone; what it left holds the pipes.
        GroupCase{"OrphanHoldingThePipes", "sleep 30 & echo $!", 1, false},
        GroupCase{"ShellIgnoringSigterm", "trap '' TERM; sleep 30 & echo $$; echo $!; wait", 2, false},
        GroupCase{"ShellIgnoringSigtermDestroyed", "trap '' TERM; sleep 30 & echo $$; echo $!; wait", 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChildProcessTest, AChildThatEndedLeavesWhatItStartedInTheBackgroundAlone) {
  Start("sleep 30 >/dev/null 2>&1 & echo $!");
  const std::vector<pid_t> pids = WaitForPids(1);
  ASSERT_EQ(pids.size(), 1u);
  mLeftRunning = pids;
  ASSERT_TRUE(PumpUntil([&] { return mExited; }));
  mChild.reset();
  PumpFor(static_cast<int>(ChildProcessGroup::kTerminateGrace * 1000) + 300);
  EXPECT_TRUE(IsAlive(pids[0]));
}

TEST_F(ChildProcessTest, OutputIsReadOneChunkPerWakeUp) {
  // Set as each chunk comes, cleared by the main loop's next turn: a second chunk in the same
  // turn finds it still set.
  struct Turns {
    bool sameTurn = false;
    size_t chunks = 0, chunksInOneTurn = 0;
    bool ended = false;
  };
  auto turns = std::make_shared<Turns>();
  mChild = std::make_unique<ChildProcess>();
  mChild->SetOutputHandler([turns](const QByteArray& chunk) {
    if (chunk.isEmpty()) {
      turns->ended = true;
      return;
    }
    ++turns->chunks;
    if (turns->sameTurn) ++turns->chunksInOneTurn;
    turns->sameTurn = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [turns] { turns->sameTurn = false; }, Qt::QueuedConnection);
  });
  std::string error;
  ASSERT_TRUE(mChild->Start("/bin/sh", {"-c", "head -c 50000000 /dev/zero"}, ChildProcess::Options{}, error));
  ASSERT_TRUE(PumpUntil([&] { return turns->ended; }, 30000));
  EXPECT_GT(turns->chunks, 1u);
  EXPECT_EQ(turns->chunksInOneTurn, 0u);
}

}  // namespace
