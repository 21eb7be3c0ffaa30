// The system's MIDI sequencer as the engine uses it: one client of its own with an input port,
// connected to other clients' readable ports, the sequencer's announcements of clients and
// ports that come and go, and the channel messages that arrive, one event per message. The
// ALSA sequencer stands behind it; tests give a fake.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qvmidi {

struct MidiPort {
  int client = 0;
  int port = 0;
  std::string name;         // the port's name, as MIDI programs show the device
  bool kernelClient = false;  // a driver's port (a device), not a program's
  pid_t ownerPid = 0;       // a program's process, 0 when the sequencer does not say
};

struct MidiSequencerEvent {
  enum class Kind { NoteOn, NoteOff, PortsChanged, Other };
  Kind kind = Kind::Other;
  int sourceClient = 0;
  int sourcePort = 0;
  uint8_t channel = 0;  // 0 to 15
  uint8_t note = 0;
  uint8_t velocity = 0;
};

class MidiSequencer {
 public:
  virtual ~MidiSequencer() = default;
  // Readable when events wait; to be watched on the main loop.
  virtual std::vector<int> Descriptors() = 0;
  // Every event waiting now, without blocking.
  virtual void ReadPending(std::vector<MidiSequencerEvent>& outEvents) = 0;
  // The readable ports of the other clients.
  virtual std::vector<MidiPort> ReadablePorts() = 0;
  virtual bool Connect(const MidiPort& inPort) = 0;
  virtual void Disconnect(const MidiPort& inPort) = 0;
};

// The ALSA sequencer with a client of that name and its input port, subscribed to the System
// Announce port; NULL with the reason when it cannot be opened.
std::unique_ptr<MidiSequencer> OpenAlsaSequencer(const char* inClientName, std::string& outError);

// Where the sequencer's device node is.
inline constexpr const char* kSequencerDevice = "/dev/snd/seq";

}  // namespace qvmidi
