#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Actions/ASendMIDIMessage.h"
#include "CFMethods/CFContainer.h"
#include "MIDI/MidiOutput.h"
#include "support/EngineTestSupport.h"

namespace {

// What reached the fake output, as hexadecimal bytes.
std::vector<std::string> gSent;

class RecordingOutput : public qvmidi::MidiOutput {
 public:
  bool Send(uint8_t status, uint8_t data1, uint8_t data2) override {
    char text[16];
    snprintf(text, sizeof text, "%02X %02X %02X", status, data1, data2);
    gSent.push_back(text);
    return true;
  }
};

class ASendMIDIMessageTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gSent.clear();
    ASendMIDIMessage::SetOutputOpenerForTesting(
        [](std::string&) -> std::unique_ptr<qvmidi::MidiOutput> { return std::make_unique<RecordingOutput>(); });
  }
  void TearDown() override {
    ASendMIDIMessage::SetOutputOpenerForTesting(nullptr);
    EngineTest::TearDown();
  }
  static std::unique_ptr<ASendMIDIMessage> Read(std::initializer_list<std::pair<const char*, SInt64>> numbers,
                                                const char* type) {
    CFContainer<CFMutableDictionaryRef> dictionary(CreateMutableDictionary(0));
    CFCS typeName(Text(type ? type : ""));
    if (type) CFDictionarySetValue(dictionary.Get(), CFSTR("MIDIMessageType"), typeName.Get());
    for (const auto& [key, value] : numbers) {
      CFCS cfKey(Text(key));
      CFContainer<CFNumberRef> number(CreateIntNumber(value));
      CFDictionarySetValue(dictionary.Get(), cfKey.Get(), number.Get());
    }
    auto action = std::make_unique<ASendMIDIMessage>();
    action->LoadFromDictionary(dictionary.Get());
    return action;
  }
};

TEST_F(ASendMIDIMessageTest, EachTypeSendsItsChannelMessage) {
  Read({{"Channel", 10}, {"Note", 7}, {"Value", 100}}, "ControlChange")->DoAction();
  Read({{"Channel", 1}, {"Note", 60}, {"Value", 127}}, "NoteOn")->DoAction();
  Read({{"Channel", 16}, {"Note", 61}, {"Value", 90}}, "NoteOff")->DoAction();
  EXPECT_EQ(gSent, (std::vector<std::string>{"B9 07 64", "90 3C 7F", "8F 3D 00"}));
}

TEST_F(ASendMIDIMessageTest, ValuesOutOfRangeTakeTheTypesDefaults) {
  const struct {
    const char* what;
    std::unique_ptr<ASendMIDIMessage> action;
    UInt32 channel, note, value;
    ASendMIDIMessage::MessageType type;
  } cases[] = {
      {"channel 0", Read({{"Channel", 0}}, "NoteOn"), 1, 60, 127, ASendMIDIMessage::NoteOn},
      {"channel 17", Read({{"Channel", 17}, {"Note", 200}}, "ControlChange"), 1, 0, 63, ASendMIDIMessage::ControlChange},
      {"note off defaults", Read({{"Value", 128}}, "NoteOff"), 1, 60, 0, ASendMIDIMessage::NoteOff},
      {"unknown type", Read({{"Channel", 3}}, "noteon"), 3, 60, 127, ASendMIDIMessage::NoteOn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.action->GetMessageType(), c.type);
    EXPECT_EQ(c.action->GetChannel(), c.channel);
    EXPECT_EQ(c.action->GetNote(), c.note);
    EXPECT_EQ(c.action->GetValue(), c.value);
  }
}

TEST_F(ASendMIDIMessageTest, ChannelMessagesAreBroughtIntoRange) {
  const struct {
    unsigned message, channel, data1, data2;
    const char* bytes;
    bool problem;
  } cases[] = {{9, 1, 60, 127, "90 3C 7F", false},
               {9, 17, 60, 127, "90 3C 7F", true},
               {9, 0, 60, 127, "9F 3C 7F", true},
               {11, 2, 300, 128, "B1 7F 7F", true}};
  for (const auto& c : cases) {
    uint8_t bytes[3];
    std::string problem;
    qvmidi::MakeChannelMessage(c.message, c.channel, c.data1, c.data2, bytes, &problem);
    char text[16];
    snprintf(text, sizeof text, "%02X %02X %02X", bytes[0], bytes[1], bytes[2]);
    EXPECT_EQ(std::string(text), c.bytes);
    EXPECT_EQ(!problem.empty(), c.problem);
  }
}

}  // namespace
