#include "MIDI/MidiOutput.h"

#include "MIDI/AlsaClient.h"

namespace qvmidi {
namespace {

class AlsaMidiOutput final : public MidiOutput {
 public:
  AlsaMidiOutput(snd_seq_t* inSeq, int inPort) : mSeq(inSeq), mPort(inPort) {
    snd_midi_event_new(16, &mEncoder);
  }
  ~AlsaMidiOutput() override {
    if (mEncoder) snd_midi_event_free(mEncoder);
    snd_seq_close(mSeq);
  }
  bool Send(uint8_t inStatus, uint8_t inData1, uint8_t inData2) override {
    if (!mEncoder) return false;
    const unsigned char bytes[3] = {inStatus, inData1, inData2};
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    snd_midi_event_reset_encode(mEncoder);
    // No running status: every message goes whole.
    snd_midi_event_no_status(mEncoder, 1);
    if (snd_midi_event_encode(mEncoder, bytes, 3, &event) != 3 || event.type == SND_SEQ_EVENT_NONE) return false;
    snd_seq_ev_set_source(&event, static_cast<unsigned char>(mPort));
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
    return snd_seq_event_output_direct(mSeq, &event) >= 0;
  }

 private:
  snd_seq_t* mSeq;
  int mPort;
  snd_midi_event_t* mEncoder = nullptr;
};

}  // namespace

std::unique_ptr<MidiOutput> OpenAlsaMidiOutput(const char* inClientName, std::string& outError) {
  int port = -1;
  // Readable by subscription: the source other programs connect to.
  snd_seq_t* seq = OpenAlsaClient(inClientName, SND_SEQ_OPEN_OUTPUT, inClientName,
                                  SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ, "output", port, outError);
  if (!seq) return nullptr;
  return std::make_unique<AlsaMidiOutput>(seq, port);
}

void MakeChannelMessage(unsigned inMessage, unsigned inChannel, unsigned inData1, unsigned inData2, uint8_t outBytes[3],
                        std::string* outProblem) {
  std::string problem;
  if (inMessage > 0x0F) {
    problem += "message <= 0x0F; ";
    inMessage &= 0x0F;
  }
  unsigned channel = inChannel - 1;
  if (inChannel < 1 || inChannel > 16) {
    problem += "1 <= channel && channel <= 16; ";
    channel = (inChannel + 15) % 16;
  }
  if (inData1 > 127) {
    problem += "data1 <= 127; ";
    inData1 = 127;
  }
  if (inData2 > 127) {
    problem += "data2 <= 127; ";
    inData2 = 127;
  }
  outBytes[0] = static_cast<uint8_t>((inMessage << 4) | channel);
  outBytes[1] = static_cast<uint8_t>(inData1);
  outBytes[2] = static_cast<uint8_t>(inData2);
  if (outProblem) *outProblem = problem;
}

}  // namespace qvmidi
