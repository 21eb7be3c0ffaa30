#include "MIDI/AlsaClient.h"

namespace qvmidi {

snd_seq_t* OpenAlsaClient(const char* inClientName, int inStreams, const char* inPortName, unsigned inCapabilities,
                          const char* inRole, int& outPort, std::string& outError) {
  snd_seq_t* seq = nullptr;
  const int err = snd_seq_open(&seq, "default", inStreams, SND_SEQ_NONBLOCK);
  if (err < 0) {
    outError = std::string("the MIDI sequencer cannot be opened: ") + snd_strerror(err);
    return nullptr;
  }
  snd_seq_set_client_name(seq, inClientName);
  outPort = snd_seq_create_simple_port(seq, inPortName, inCapabilities,
                                       SND_SEQ_PORT_TYPE_APPLICATION | SND_SEQ_PORT_TYPE_MIDI_GENERIC);
  if (outPort < 0) {
    outError = std::string("the MIDI ") + inRole + " port cannot be made: " + snd_strerror(outPort);
    snd_seq_close(seq);
    return nullptr;
  }
  return seq;
}

}  // namespace qvmidi
