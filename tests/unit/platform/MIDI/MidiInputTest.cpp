#include <gtest/gtest.h>
#include <QtGlobal>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "MIDI/MidiInput.h"
#include "MIDI/MidiSequencer.h"

namespace qvmidi {
namespace {

using Strings = std::vector<std::string>;

// A sequencer whose ports and waiting events the test sets; it notes what it is asked to do.
struct FakeState {
  std::vector<MidiPort> ports;
  std::vector<MidiSequencerEvent> pending;
  std::vector<std::string> calls;
};

class FakeSequencer : public MidiSequencer {
 public:
  explicit FakeSequencer(std::shared_ptr<FakeState> inState) : mState(std::move(inState)) {}
  std::vector<int> Descriptors() override { return {}; }
  void ReadPending(std::vector<MidiSequencerEvent>& outEvents) override {
    outEvents = mState->pending;
    mState->pending.clear();
  }
  std::vector<MidiPort> ReadablePorts() override { return mState->ports; }
  bool Connect(const MidiPort& inPort) override {
    mState->calls.push_back("connect " + inPort.name);
    return true;
  }
  void Disconnect(const MidiPort& inPort) override { mState->calls.push_back("disconnect " + inPort.name); }

 private:
  std::shared_ptr<FakeState> mState;
};

MidiPort Device(int client, const std::string& name) { return {client, 0, name, true, 0}; }
MidiPort Program(int client, const std::string& name, pid_t pid) { return {client, 0, name, false, pid}; }

MidiSequencerEvent Note(int client, bool on, uint8_t channel, uint8_t note, uint8_t velocity) {
  MidiSequencerEvent e;
  e.kind = on ? MidiSequencerEvent::Kind::NoteOn : MidiSequencerEvent::Kind::NoteOff;
  e.sourceClient = client;
  e.channel = channel;
  e.note = note;
  e.velocity = velocity;
  return e;
}
MidiSequencerEvent PortsChanged() {
  MidiSequencerEvent e;
  e.kind = MidiSequencerEvent::Kind::PortsChanged;
  return e;
}

class MidiInputTest : public ::testing::Test {
 protected:
  std::unique_ptr<MidiInput> Start() {
    return std::make_unique<MidiInput>(
        [this](std::string& outError) -> std::unique_ptr<MidiSequencer> {
          if (!mAvailable) {
            outError = "no sequencer";
            return nullptr;
          }
          return std::make_unique<FakeSequencer>(mState);
        },
        [this](const std::string& device, unsigned channel, unsigned note, unsigned velocity) {
          mNotes.push_back(device + " " + std::to_string(channel) + " " + std::to_string(note) + " " +
                           std::to_string(velocity));
        });
  }

  // The lines of the qv.midi log category, while the test runs.
  void SetUp() override {
    gLog = &mLog;
    mPreviousHandler = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& inContext, const QString& inText) {
      if (gLog && inContext.category && std::string(inContext.category) == "qv.midi") gLog->push_back(inText.toStdString());
    });
  }
  void TearDown() override {
    qInstallMessageHandler(mPreviousHandler);
    gLog = nullptr;
  }

  std::shared_ptr<FakeState> mState = std::make_shared<FakeState>();
  bool mAvailable = true;
  Strings mNotes;
  Strings mLog;
  QtMessageHandler mPreviousHandler = nullptr;
  static inline Strings* gLog = nullptr;
};

TEST_F(MidiInputTest, ListensToDevicesAndThisUsersProgramsOnly) {
  // No process has pid 0x7fffffff; this process is this user's.
  mState->ports = {Device(20, "Keys"), Program(128, "Mine", getpid()), Program(129, "Unknown", 0),
                   Program(130, "Gone", 0x7fffffff)};
  auto input = Start();
  EXPECT_EQ(mState->calls, (Strings{"connect Keys", "connect Mine"}));
  // Notes from a port it does not listen to are not taken.
  mState->pending = {Note(20, true, 0, 60, 100), Note(129, true, 0, 61, 100), Note(128, false, 15, 62, 0)};
  input->ReadPending();
  EXPECT_EQ(mNotes, (Strings{"Keys 1 60 100", "Mine 16 62 0"}));
}

TEST_F(MidiInputTest, EveryMessageCountsAndANoteOnWithoutVelocityIsAnOff) {
  mState->ports = {Device(20, "Keys")};
  auto input = Start();
  mState->pending = {Note(20, true, 2, 60, 90), Note(20, true, 2, 64, 90), Note(20, true, 2, 60, 0),
                     Note(20, false, 2, 64, 50)};
  input->ReadPending();
  EXPECT_EQ(mNotes, (Strings{"Keys 3 60 90", "Keys 3 64 90", "Keys 3 60 0", "Keys 3 64 0"}));
}

TEST_F(MidiInputTest, PortsThatComeAreConnectedAndHeldNotesOfPortsThatGoAreReleased) {
  mState->ports = {Device(20, "Keys")};
  auto input = Start();
  mState->pending = {Note(20, true, 0, 60, 100), Note(20, true, 0, 61, 100), Note(20, false, 0, 61, 0)};
  input->ReadPending();
  mNotes.clear();

  mState->ports = {Device(24, "Pads")};
  mState->pending = {PortsChanged()};
  input->ReadPending();
  EXPECT_EQ(mNotes, Strings{"Keys 1 60 0"});
  EXPECT_EQ(mState->calls, (Strings{"connect Keys", "connect Pads"}));
  ASSERT_EQ(input->ConnectedPorts().size(), 1u);
  EXPECT_EQ(input->ConnectedPorts()[0].name, "Pads");
}

TEST_F(MidiInputTest, ARenamedPortStaysListenedToUnderItsNewName) {
  mState->ports = {Device(20, "Keys")};
  auto input = Start();
  mState->pending = {Note(20, true, 0, 60, 100)};
  input->ReadPending();
  mNotes.clear();

  mState->ports = {Device(20, "Stage Keys")};
  mState->pending = {PortsChanged(), PortsChanged(), Note(20, true, 0, 62, 100)};
  input->ReadPending();
  EXPECT_EQ(mNotes, (Strings{"Keys 1 60 0", "Stage Keys 1 62 100"}));
  EXPECT_EQ(mState->calls, Strings{"connect Keys"});
  EXPECT_TRUE(mLog.empty());
}

TEST_F(MidiInputTest, WithoutASequencerItSaysSoOnceAndStartsWhenAsked) {
  mAvailable = false;
  auto input = Start();
  EXPECT_FALSE(input->IsOpen());
  input->TryOpen();
  ASSERT_EQ(mLog.size(), 1u);
  EXPECT_NE(mLog[0].find("/dev/snd/seq"), std::string::npos);
  mAvailable = true;
  mState->ports = {Device(20, "Keys")};
  input->TryOpen();
  EXPECT_TRUE(input->IsOpen());
  EXPECT_EQ(mState->calls, Strings{"connect Keys"});
}

TEST(AlsaSequencerTest, OpensTheSystemsSequencerWhenThereIsOne) {
  std::string error;
  auto sequencer = OpenAlsaSequencer("Quorvane Test", error);
  if (access(kSequencerDevice, R_OK | W_OK) != 0) {
    EXPECT_EQ(sequencer, nullptr);
    EXPECT_FALSE(error.empty());
    GTEST_SKIP() << "this machine has no usable " << kSequencerDevice << " (" << error << ")";
  }
  ASSERT_NE(sequencer, nullptr) << error;
  EXPECT_FALSE(sequencer->Descriptors().empty());
  std::vector<MidiSequencerEvent> events;
  sequencer->ReadPending(events);
}

}  // namespace
}  // namespace qvmidi
