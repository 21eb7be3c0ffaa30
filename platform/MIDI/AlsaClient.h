// A client of the ALSA sequencer with one port of its own, as both the input and the output of
// MIDI open one.
#pragma once

#include <alsa/asoundlib.h>

#include <string>

namespace qvmidi {

// Opens the sequencer for the streams (SND_SEQ_OPEN_INPUT or _OUTPUT), non-blocking, names the
// client and makes a MIDI port with the capabilities; NULL with the reason in outError when
// either cannot be done. inRole ("input", "output") names the port in that reason.
snd_seq_t* OpenAlsaClient(const char* inClientName, int inStreams, const char* inPortName, unsigned inCapabilities,
                          const char* inRole, int& outPort, std::string& outError);

}  // namespace qvmidi
