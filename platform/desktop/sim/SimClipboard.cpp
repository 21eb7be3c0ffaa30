#include "desktop/sim/SimClipboard.h"

namespace qvdesktop::sim {

Subscription SimClipboard::ObserveChanges(std::function<void()> inChanged) {
  return mObservers.Add(std::move(inChanged));
}

std::vector<std::string> SimClipboard::Targets() {
  if (!mHasOwner) return {};
  ++mReadCount;
  std::vector<std::string> names;
  // The owner's meta-targets come first, as toolkits list them.
  names.push_back("TARGETS");
  names.push_back("TIMESTAMP");
  if (mHung) return {};  // the list itself does not come in time
  for (const ClipboardTarget& target : mTargets) names.push_back(target.name);
  return names;
}

std::optional<QByteArray> SimClipboard::Read(const std::string& inTarget) {
  if (!mHasOwner || mHung) return std::nullopt;
  ++mReadCount;
  if (mRefused.count(inTarget)) return std::nullopt;
  for (const ClipboardTarget& target : mTargets)
    if (target.name == inTarget) return target.bytes;
  return std::nullopt;
}

bool SimClipboard::Own(std::vector<ClipboardTarget> inTargets) {
  mTargets = std::move(inTargets);
  mHasOwner = true;
  mOwnedBySelf = true;
  mHung = false;
  mServed = 0;
  // This process's own take counts at once: the backend knows it without waiting for the server.
  ++mChangeCount;
  const uint64_t id = ++mLastPending;
  mPending[id] = mCalls.CallAfter(kDelay, [this, id] {
    mPending.erase(id);
    mObservers.Notify();
  });
  return true;
}

bool SimClipboard::HandOverToManager(double) {
  if (!mOwnedBySelf || !mManagerRunning) return false;
  mManagerContents = mTargets;
  // The manager now owns a copy of the contents.
  mOwnedBySelf = false;
  ++mChangeCount;
  return true;
}

std::optional<QByteArray> SimClipboard::FetchByOtherClient(const std::string& inTarget) {
  if (!mOwnedBySelf) return std::nullopt;
  for (const ClipboardTarget& target : mTargets)
    if (target.name == inTarget) {
      ++mServed;
      return target.bytes;
    }
  return std::nullopt;
}

void SimClipboard::CopyByOtherClient(std::vector<ClipboardTarget> inTargets) {
  mTargets = std::move(inTargets);
  mHasOwner = true;
  mOwnedBySelf = false;
  mHung = false;
  NoteChange();
}

void SimClipboard::CopyByHungClient(std::vector<std::string> inTargets) {
  mTargets.clear();
  for (std::string& name : inTargets) mTargets.push_back({std::move(name), {}});
  mHasOwner = true;
  mOwnedBySelf = false;
  mHung = true;
  NoteChange();
}

void SimClipboard::OwnerVanishes() {
  mTargets.clear();
  mHasOwner = false;
  mOwnedBySelf = false;
  mHung = false;
  NoteChange();
}

// Another client's change reaches this process as a server event, after the server's delay.
void SimClipboard::NoteChange() {
  const uint64_t id = ++mLastPending;
  mPending[id] = mCalls.CallAfter(kDelay, [this, id] {
    mPending.erase(id);
    ++mChangeCount;
    mObservers.Notify();
  });
}

}  // namespace qvdesktop::sim
