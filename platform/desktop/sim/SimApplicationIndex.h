// The desktop entries of the simulated desktop, given by tests.
#pragma once

#include "desktop/Desktop.h"
#include "desktop/sim/SimContext.h"

namespace qvdesktop::sim {

class SimApplicationIndex : public ApplicationIndex {
 public:
  explicit SimApplicationIndex(SimContext& inContext) : mContext(inContext) {}

  std::vector<DesktopEntry> Entries() override { return mEntries; }
  std::optional<DesktopEntry> Entry(const std::string& inId) override;
  std::optional<DesktopEntry> EntryForProgram(const std::string& inClassName, const std::string& inInstanceName,
                                              const std::string& inExecutable) override;
  Subscription Observe(std::function<void()> inChanged) override { return mObservers.Add(std::move(inChanged)); }

  // An entry installed (or replaced, by id); the index notices a moment later.
  void Install(DesktopEntry inEntry);
  void Uninstall(const std::string& inId);

 private:
  SimContext& mContext;
  std::vector<DesktopEntry> mEntries;
  ObserverList<> mObservers;
};

}  // namespace qvdesktop::sim
