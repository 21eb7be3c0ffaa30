// The engine's MIDI input: the sequencer's client "Quorvane" with its input port connected to
// the readable ports of devices and of this user's programs (never another user's: the
// sequencer is shared by everyone on the machine), kept connected as ports come and go, and
// every note-on and note-off handed on from the main loop. A note still held when its port goes
// away is released. Without a sequencer it says so once and starts when the device appears.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "MIDI/MidiSequencer.h"

class QFileSystemWatcher;
class QSocketNotifier;

namespace qvmidi {

class MidiInput : public QObject {
 public:
  // A note from a device: its name, channel 1 to 16, note 0 to 127, velocity 0 for a note-off.
  using NoteHandler = std::function<void(const std::string& inDevice, unsigned inChannel, unsigned inNote, unsigned inVelocity)>;
  using SequencerOpener = std::function<std::unique_ptr<MidiSequencer>(std::string& outError)>;

  // What it cannot do goes to the log, category qv.midi.
  MidiInput(SequencerOpener inOpener, NoteHandler inHandler);
  ~MidiInput() override;

  bool IsOpen() const { return mSequencer != nullptr; }
  // The ports it listens to, for tests and the log.
  std::vector<MidiPort> ConnectedPorts() const;
  // Reads what waits now; the main loop calls it when a descriptor is readable.
  void ReadPending();
  // Tries to open the sequencer again (its device appeared).
  void TryOpen();

  // Whether a port's notes are listened to: a device's, or a program of this user's.
  static bool IsListenedTo(const MidiPort& inPort);

 private:
  void Reconnect();
  void ReleaseHeldNotesOf(int inClient, int inPort);
  void WatchForDevice();

  SequencerOpener mOpener;
  NoteHandler mHandler;
  std::unique_ptr<MidiSequencer> mSequencer;
  std::vector<std::unique_ptr<QSocketNotifier>> mNotifiers;
  std::unique_ptr<QFileSystemWatcher> mDeviceWatch;
  bool mToldAbsent = false;
  std::map<std::pair<int, int>, MidiPort> mConnected;
  // Notes held down, by source port, channel and note.
  std::set<std::tuple<int, int, uint8_t, uint8_t>> mHeld;
};

}  // namespace qvmidi
