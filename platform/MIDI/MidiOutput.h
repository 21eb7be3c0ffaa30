// The engine's MIDI output: a sequencer client "Quorvane" whose port other MIDI programs can
// connect to as a source, and one channel message at a time sent to whoever is connected.
// The ALSA sequencer stands behind it; tests give a fake.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace qvmidi {

class MidiOutput {
 public:
  virtual ~MidiOutput() = default;
  // One three-byte channel message: status, data1, data2.
  virtual bool Send(uint8_t inStatus, uint8_t inData1, uint8_t inData2) = 0;
};

// NULL with the reason when the sequencer cannot be opened.
std::unique_ptr<MidiOutput> OpenAlsaMidiOutput(const char* inClientName, std::string& outError);

// Builds the three bytes of a channel message; out-of-range values are brought into range and
// said in outProblem: a message above 0x0F, a channel outside 1 to 16 (taken modulo 16), data
// above 127 (taken as 127).
void MakeChannelMessage(unsigned inMessage, unsigned inChannel, unsigned inData1, unsigned inData2, uint8_t outBytes[3],
                        std::string* outProblem);

}  // namespace qvmidi
