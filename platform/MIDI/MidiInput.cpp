#include "MIDI/MidiInput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFileSystemWatcher>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <string>

namespace qvmidi {
namespace {

Q_LOGGING_CATEGORY(lcMidi, "qv.midi")

void Log(const std::string& inLine) { qCWarning(lcMidi).noquote() << QString::fromStdString(inLine); }

uid_t OwnerOfProcess(pid_t inPid) {
  struct stat info;
  const std::string path = "/proc/" + std::to_string(inPid);
  if (stat(path.c_str(), &info) != 0) return static_cast<uid_t>(-1);
  return info.st_uid;
}

}  // namespace

MidiInput::MidiInput(SequencerOpener inOpener, NoteHandler inHandler)
    : mOpener(std::move(inOpener)), mHandler(std::move(inHandler)) {
  TryOpen();
}

MidiInput::~MidiInput() = default;

bool MidiInput::IsListenedTo(const MidiPort& inPort) {
  if (inPort.kernelClient) return true;
  return inPort.ownerPid > 0 && OwnerOfProcess(inPort.ownerPid) == getuid();
}

void MidiInput::TryOpen() {
  if (mSequencer) return;
  std::string error;
  mSequencer = mOpener(error);
  if (!mSequencer) {
    if (!mToldAbsent) Log("No MIDI input: " + error + "; MIDI triggers start once " + kSequencerDevice + " appears");
    mToldAbsent = true;
    WatchForDevice();
    return;
  }
  mDeviceWatch.reset();
  if (mToldAbsent) Log("The MIDI sequencer appeared: MIDI triggers are listening");
  for (int fd : mSequencer->Descriptors()) {
    auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, this, [this] { ReadPending(); });
    mNotifiers.push_back(std::move(notifier));
  }
  Reconnect();
}

void MidiInput::WatchForDevice() {
  if (mDeviceWatch) return;
  mDeviceWatch = std::make_unique<QFileSystemWatcher>();
  // /dev/snd itself may be missing until the first sound device comes.
  mDeviceWatch->addPath(QStringLiteral("/dev"));
  mDeviceWatch->addPath(QStringLiteral("/dev/snd"));
  QObject::connect(mDeviceWatch.get(), &QFileSystemWatcher::directoryChanged, this, [this] {
    if (access(kSequencerDevice, F_OK) == 0) TryOpen();
    else if (mDeviceWatch) mDeviceWatch->addPath(QStringLiteral("/dev/snd"));
  });
}

std::vector<MidiPort> MidiInput::ConnectedPorts() const {
  std::vector<MidiPort> ports;
  for (const auto& [key, port] : mConnected) ports.push_back(port);
  return ports;
}

void MidiInput::Reconnect() {
  if (!mSequencer) return;
  std::map<std::pair<int, int>, MidiPort> now;
  for (const MidiPort& port : mSequencer->ReadablePorts())
    if (IsListenedTo(port)) now[{port.client, port.port}] = port;
  for (auto i = mConnected.begin(); i != mConnected.end();) {
    auto found = now.find(i->first);
    if (found != now.end() && found->second.name == i->second.name) {
      ++i;
      continue;
    }
    // Held notes end under the name they began with.
    ReleaseHeldNotesOf(i->first.first, i->first.second);
    if (found != now.end()) {
      // Renamed: still subscribed, and known by its new name from now on.
      i->second = found->second;
      ++i;
      continue;
    }
    i = mConnected.erase(i);
  }
  for (const auto& [key, port] : now) {
    if (mConnected.count(key)) continue;
    if (mSequencer->Connect(port))
      mConnected[key] = port;
    else
      Log("MIDI port " + port.name + " cannot be listened to");
  }
}

void MidiInput::ReleaseHeldNotesOf(int inClient, int inPort) {
  auto port = mConnected.find({inClient, inPort});
  const std::string name = port != mConnected.end() ? port->second.name : std::string();
  for (auto i = mHeld.begin(); i != mHeld.end();) {
    if (std::get<0>(*i) != inClient || std::get<1>(*i) != inPort) {
      ++i;
      continue;
    }
    const unsigned channel = std::get<2>(*i) + 1u, note = std::get<3>(*i);
    i = mHeld.erase(i);
    mHandler(name, channel, note, 0);
  }
}

void MidiInput::ReadPending() {
  if (!mSequencer) return;
  std::vector<MidiSequencerEvent> events;
  mSequencer->ReadPending(events);
  for (size_t n = 0; n < events.size(); ++n) {
    const MidiSequencerEvent& e = events[n];
    if (e.kind == MidiSequencerEvent::Kind::PortsChanged) {
      // A device that comes announces its client and each port at once: one look at the
      // sequencer's ports serves them all.
      if (n == 0 || events[n - 1].kind != MidiSequencerEvent::Kind::PortsChanged) Reconnect();
      continue;
    }
    if (e.kind != MidiSequencerEvent::Kind::NoteOn && e.kind != MidiSequencerEvent::Kind::NoteOff) continue;
    auto port = mConnected.find({e.sourceClient, e.sourcePort});
    if (port == mConnected.end()) continue;  // not a port we listen to
    const unsigned velocity = e.kind == MidiSequencerEvent::Kind::NoteOn ? e.velocity : 0;
    const auto key = std::make_tuple(e.sourceClient, e.sourcePort, e.channel, e.note);
    if (velocity > 0)
      mHeld.insert(key);
    else
      mHeld.erase(key);
    mHandler(port->second.name, e.channel + 1u, e.note, velocity);
  }
}

}  // namespace qvmidi
