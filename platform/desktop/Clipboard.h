// The desktop's clipboard: the CLIPBOARD selection, seen as its owner's list of targets (X
// target names such as "UTF8_STRING" or MIME types) with the bytes of each. The X11 backend
// converts the selection with short, bounded waits; the simulated one keeps it in memory.
//
// Everything runs on the main thread. A read never waits longer than the backend's time-outs,
// whatever the owner does, and a hung or vanished owner reads as an empty clipboard.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/Subscription.h"

namespace qvdesktop {

struct ClipboardTarget {
  std::string name;
  QByteArray bytes;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // Raised once for every change of the selection's owner, this process's own takes included.
  // The backend learns of changes from the server as they happen (no polling): the count is
  // current once the event loop has run.
  virtual uint64_t ChangeCount() = 0;
  // Called from the event loop after each change that raised the count.
  virtual Subscription ObserveChanges(std::function<void()> inChanged) = 0;

  // The owner's targets in the order it lists them, the meta-targets (TARGETS, TIMESTAMP,
  // MULTIPLE, ...) included; empty when nobody owns the selection or the owner did not answer
  // in time.
  virtual std::vector<std::string> Targets() = 0;
  // The bytes of one target, large (incremental) transfers included; nullopt when the owner
  // refuses the target, fails or does not answer in time.
  virtual std::optional<QByteArray> Read(const std::string& inTarget) = 0;

  // Makes this process the owner, serving exactly these targets (besides the meta-targets it
  // answers itself) until another client takes the selection. An empty list still takes it: the
  // clipboard is then empty. False when the selection could not be taken.
  virtual bool Own(std::vector<ClipboardTarget> inTargets) = 0;
  virtual bool OwnedBySelf() = 0;
  // How many reads of what this process serves other clients have been answered since its
  // latest Own: a paste can wait, bounded, until the front application has fetched the
  // clipboard before changing it again.
  virtual uint64_t ServedCount() = 0;

  // At quit: while this process owns the selection, asks a running clipboard manager to take
  // over what it serves and serves the manager's reads until it is done, for at most inTimeout
  // seconds. True when a manager confirmed; false when none runs, it refused or it was too slow.
  virtual bool HandOverToManager(double inTimeout) = 0;
};

// The process-wide clipboard; nullptr when there is none to reach.
Clipboard* CurrentClipboard();
// Installs a backend (tests install the simulated one) and returns the one it replaces.
std::unique_ptr<Clipboard> SetCurrentClipboard(std::unique_ptr<Clipboard> inClipboard);

}  // namespace qvdesktop
