// The clipboard in memory, for tests: another client's copy, a hung owner, a clipboard manager,
// and what this process serves. Changes by other clients reach the observers after the simulated
// server's delay, as the server's events would; this process's own takes count at once.
#pragma once

#include <map>
#include <set>

#include "desktop/Clipboard.h"
#include "desktop/sim/RunLoopDeferredCalls.h"

namespace qvdesktop::sim {

class SimClipboard : public Clipboard {
 public:
  static constexpr double kDelay = 0.001;

  uint64_t ChangeCount() override { return mChangeCount; }
  Subscription ObserveChanges(std::function<void()> inChanged) override;
  std::vector<std::string> Targets() override;
  std::optional<QByteArray> Read(const std::string& inTarget) override;
  bool Own(std::vector<ClipboardTarget> inTargets) override;
  bool OwnedBySelf() override { return mOwnedBySelf; }
  uint64_t ServedCount() override { return mServed; }
  bool HandOverToManager(double inTimeout) override;

  // Another client copies: it owns the selection with these targets from now on.
  void CopyByOtherClient(std::vector<ClipboardTarget> inTargets);
  // Another client owns the selection and lists these targets but answers no read.
  void CopyByHungClient(std::vector<std::string> inTargets);
  // The owner goes away without a successor: nobody owns the selection.
  void OwnerVanishes();
  // Reads of this target fail, as when the owner refuses it.
  void RefuseTarget(const std::string& inTarget) { mRefused.insert(inTarget); }

  // What this process serves while it owns the selection (empty otherwise).
  std::vector<ClipboardTarget> Served() const { return mOwnedBySelf ? mTargets : std::vector<ClipboardTarget>(); }
  // Another client fetches one of the targets this process serves; nullopt when it serves none such.
  std::optional<QByteArray> FetchByOtherClient(const std::string& inTarget);
  // How many reads reached the owner (Targets and Read alike) since the start.
  int ReadCount() const { return mReadCount; }
  void SetManagerRunning(bool inRunning) { mManagerRunning = inRunning; }
  // What the clipboard manager took over at the last hand-over.
  const std::vector<ClipboardTarget>& ManagerContents() const { return mManagerContents; }

 private:
  void NoteChange();

  std::vector<ClipboardTarget> mTargets;
  bool mHasOwner = false;
  bool mOwnedBySelf = false;
  bool mHung = false;
  std::set<std::string> mRefused;
  uint64_t mChangeCount = 0;
  int mReadCount = 0;
  uint64_t mServed = 0;
  bool mManagerRunning = false;
  std::vector<ClipboardTarget> mManagerContents;
  RunLoopDeferredCalls mCalls;
  std::map<uint64_t, Subscription> mPending;
  uint64_t mLastPending = 0;
  ObserverList<> mObservers;
};

}  // namespace qvdesktop::sim
