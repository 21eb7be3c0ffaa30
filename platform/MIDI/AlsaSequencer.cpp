#include "MIDI/AlsaClient.h"
#include "MIDI/MidiSequencer.h"

namespace qvmidi {
namespace {

class AlsaSequencer final : public MidiSequencer {
 public:
  AlsaSequencer(snd_seq_t* inSeq, int inPort) : mSeq(inSeq), mPort(inPort) {}
  ~AlsaSequencer() override { snd_seq_close(mSeq); }

  std::vector<int> Descriptors() override {
    const int count = snd_seq_poll_descriptors_count(mSeq, POLLIN);
    std::vector<pollfd> fds(static_cast<size_t>(count > 0 ? count : 0));
    std::vector<int> result;
    if (count > 0 && snd_seq_poll_descriptors(mSeq, fds.data(), static_cast<unsigned>(count), POLLIN) > 0)
      for (const pollfd& fd : fds) result.push_back(fd.fd);
    return result;
  }

  void ReadPending(std::vector<MidiSequencerEvent>& outEvents) override {
    snd_seq_event_t* event = nullptr;
    // Each input message arrives as an event of its own, running status and all.
    while (snd_seq_event_input_pending(mSeq, 1) > 0 && snd_seq_event_input(mSeq, &event) >= 0 && event) {
      MidiSequencerEvent e;
      e.sourceClient = event->source.client;
      e.sourcePort = event->source.port;
      switch (event->type) {
        case SND_SEQ_EVENT_NOTEON:
          e.kind = MidiSequencerEvent::Kind::NoteOn;
          e.channel = event->data.note.channel & 0x0F;
          e.note = event->data.note.note & 0x7F;
          e.velocity = event->data.note.velocity & 0x7F;
          break;
        case SND_SEQ_EVENT_NOTEOFF:
          e.kind = MidiSequencerEvent::Kind::NoteOff;
          e.channel = event->data.note.channel & 0x0F;
          e.note = event->data.note.note & 0x7F;
          break;
        case SND_SEQ_EVENT_CLIENT_START:
        case SND_SEQ_EVENT_CLIENT_EXIT:
        case SND_SEQ_EVENT_PORT_START:
        case SND_SEQ_EVENT_PORT_EXIT:
        case SND_SEQ_EVENT_PORT_CHANGE:
          e.kind = MidiSequencerEvent::Kind::PortsChanged;
          break;
        default:
          break;
      }
      outEvents.push_back(e);
      event = nullptr;
    }
  }

  std::vector<MidiPort> ReadablePorts() override {
    std::vector<MidiPort> ports;
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    const int self = snd_seq_client_id(mSeq);
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(mSeq, client) >= 0) {
      const int id = snd_seq_client_info_get_client(client);
      if (id == self || id == SND_SEQ_CLIENT_SYSTEM) continue;
      snd_seq_port_info_set_client(port, id);
      snd_seq_port_info_set_port(port, -1);
      while (snd_seq_query_next_port(mSeq, port) >= 0) {
        const unsigned caps = snd_seq_port_info_get_capability(port);
        if ((caps & (SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ)) !=
                (SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ) ||
            (caps & SND_SEQ_PORT_CAP_NO_EXPORT))
          continue;
        MidiPort p;
        p.client = id;
        p.port = snd_seq_port_info_get_port(port);
        p.name = snd_seq_port_info_get_name(port);
        p.kernelClient = snd_seq_client_info_get_type(client) == SND_SEQ_KERNEL_CLIENT;
        p.ownerPid = p.kernelClient ? 0 : snd_seq_client_info_get_pid(client);
        ports.push_back(p);
      }
    }
    return ports;
  }

  bool Connect(const MidiPort& inPort) override {
    return snd_seq_connect_from(mSeq, mPort, inPort.client, inPort.port) >= 0;
  }
  void Disconnect(const MidiPort& inPort) override { snd_seq_disconnect_from(mSeq, mPort, inPort.client, inPort.port); }

 private:
  snd_seq_t* mSeq;
  int mPort;
};

}  // namespace

std::unique_ptr<MidiSequencer> OpenAlsaSequencer(const char* inClientName, std::string& outError) {
  int port = -1;
  snd_seq_t* seq = OpenAlsaClient(inClientName, SND_SEQ_OPEN_INPUT, "Input Port",
                                  SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE, "input", port, outError);
  if (!seq) return nullptr;
  // Clients and ports that come and go are announced here.
  snd_seq_connect_from(seq, port, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE);
  return std::make_unique<AlsaSequencer>(seq, port);
}

}  // namespace qvmidi
