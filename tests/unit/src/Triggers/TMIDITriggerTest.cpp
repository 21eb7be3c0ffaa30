#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CFMethods/CFContainer.h"
#include "MIDI/MidiInput.h"
#include "MIDI/MidiSequencer.h"
#include "Triggers/TMIDITrigger.h"
#include "support/TriggerDictionaryTestSupport.h"
#include "support/EngineTestSupport.h"
#include "support/TriggerRunRecorder.h"

namespace {

using Strings = std::vector<std::string>;

// One device, "Keys", whose waiting events the test sets.
std::vector<qvmidi::MidiSequencerEvent> gPending;
bool gKeysPlugged = true;

class OneDeviceSequencer : public qvmidi::MidiSequencer {
 public:
  std::vector<int> Descriptors() override { return {}; }
  void ReadPending(std::vector<qvmidi::MidiSequencerEvent>& outEvents) override {
    outEvents.swap(gPending);
    gPending.clear();
  }
  std::vector<qvmidi::MidiPort> ReadablePorts() override {
    if (!gKeysPlugged) return {};
    return {{20, 0, "Keys", true, 0}};
  }
  bool Connect(const qvmidi::MidiPort&) override { return true; }
  void Disconnect(const qvmidi::MidiPort&) override {}
};

class TMIDITriggerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    TMIDITriggerManager::SetSequencerOpenerForTesting(
        [](std::string&) -> std::unique_ptr<qvmidi::MidiSequencer> { return std::make_unique<OneDeviceSequencer>(); });
    Manager()->ResetInputForTesting();
    gKeysPlugged = true;
  }
  void TearDown() override {
    mMacros.clear();
    Manager()->ResetInputForTesting();
    TMIDITriggerManager::SetSequencerOpenerForTesting(nullptr);
    EngineTest::TearDown();
  }
  static TMIDITriggerManager* Manager() {
    return dynamic_cast<TMIDITriggerManager*>(TTriggerManagerDomain::GetManager(kTrigger_MIDI));
  }
  TMIDITrigger* Add(const char* name, UInt32 note, UInt32 channel = 0, TMIDITrigger::FireType type = TMIDITrigger::Pressed,
                    const char* device = nullptr) {
    auto* trigger = static_cast<TMIDITrigger*>(TTriggerFactory(kTrigger_MIDI).CreateTrigger());
    trigger->SetNote(note);
    trigger->SetChannel(channel);
    trigger->SetFireType(type);
    if (device) {
      CFCS text(Text(device));
      trigger->SetDevice(text.Get());
    }
    mMacros.push_back(NewMacroWithTrigger(name, trigger));
    return trigger;
  }
  static void Note(const char* device, UInt32 channel, UInt32 note, UInt32 velocity) {
    CFCS text(Text(device));
    Manager()->HandleMIDINote(text.Get(), channel, note, velocity);
  }

  TriggerRunRecorder mRecorder;
  std::vector<std::unique_ptr<MMacro>> mMacros;
};

TEST_F(TMIDITriggerTest, TriggersMatchByNoteChannelAndDeviceAndAllMatchingOnesFire) {
  Add("any 60", 60);
  Add("channel 3", 60, 3);
  Add("pads only", 60, 0, TMIDITrigger::Pressed, "Pads");
  Add("other note", 61);
  Note("Keys", 4, 60, 100);
  Note("Pads", 3, 60, 100);
  Note("Keys", 3, 60, 0);
  EXPECT_EQ(mRecorder.Macros(), (Strings{"any 60", "any 60", "channel 3", "pads only"}));
}

TEST_F(TMIDITriggerTest, FireTypesActOnTheirEdgesAndAHeldNoteRepeatsUntilReleased) {
  Add("released", 60, 0, TMIDITrigger::Released);
  TMIDITrigger* held = Add("held", 60, 0, TMIDITrigger::WhileDown);
  Note("Keys", 1, 60, 100);
  EXPECT_TRUE(held->IsTriggerEngaged());
  mClock->Advance(2.0);
  const size_t whileHeld = mRecorder.TimesOf("held", 0).size();
  EXPECT_GE(whileHeld, 2u);
  // A note-on without velocity is the release.
  Note("Keys", 1, 60, 0);
  EXPECT_FALSE(held->IsTriggerEngaged());
  mClock->Advance(2.0);
  EXPECT_EQ(mRecorder.TimesOf("held", 0).size(), whileHeld);
  EXPECT_EQ(mRecorder.TimesOf("released", 0).size(), 1u);
}

TEST_F(TMIDITriggerTest, NotesComeFromTheSequencerAndAVanishingDeviceReleasesItsHeldNotes) {
  TMIDITrigger* held = Add("held", 60, 0, TMIDITrigger::WhileDown);
  ASSERT_NE(Manager()->GetInput(), nullptr);
  ASSERT_TRUE(Manager()->GetInput()->IsOpen());
  qvmidi::MidiSequencerEvent on;
  on.kind = qvmidi::MidiSequencerEvent::Kind::NoteOn;
  on.sourceClient = 20;
  on.note = 60;
  on.velocity = 80;
  gPending = {on};
  Manager()->GetInput()->ReadPending();
  EXPECT_TRUE(held->IsTriggerEngaged());
  // The device is unplugged while the note is down: the note is let go.
  gKeysPlugged = false;
  qvmidi::MidiSequencerEvent unplugged;
  unplugged.kind = qvmidi::MidiSequencerEvent::Kind::PortsChanged;
  gPending = {unplugged};
  Manager()->GetInput()->ReadPending();
  EXPECT_FALSE(held->IsTriggerEngaged());
}

TEST_F(TMIDITriggerTest, DictionariesNeedDeviceChannelAndNote) {
  CFCS kind(Text("MIDI")), device(Text("Keys")), fireType(Text("WhileDown"));
  CFContainer<CFNumberRef> channel(CreateIntNumber(3)), note(CreateIntNumber(64));
  CFContainer<CFMutableDictionaryRef> full(CreateDictionaryOf({{"MacroTriggerType", kind.Get()},
                                                               {"Device", device.Get()},
                                                               {"Channel", channel.Get()},
                                                               {"Note", note.Get()},
                                                               {"FireType", fireType.Get()}}));
  std::unique_ptr<TBaseTrigger> read(TBaseTrigger::CreateTriggerFromDictionary(full.Get()));
  auto* trigger = dynamic_cast<TMIDITrigger*>(read.get());
  ASSERT_NE(trigger, nullptr);
  EXPECT_EQ(trigger->GetChannel(), 3u);
  EXPECT_EQ(trigger->GetNote(), 64u);
  EXPECT_EQ(trigger->GetFireType(), TMIDITrigger::WhileDown);
  CFContainer<CFMutableDictionaryRef> written(trigger->CreateDictionary());
  EXPECT_TRUE(CFEqual(written.Get(), full.Get()));

  ExpectEachKeyRequired(full.Get(), {"Device", "Channel", "Note"});
}

}  // namespace
