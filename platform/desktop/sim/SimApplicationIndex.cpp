#include "desktop/sim/SimApplicationIndex.h"

#include <algorithm>

#include "desktop/ApplicationMatcher.h"
#include "desktop/sim/SimProcessTable.h"

namespace qvdesktop::sim {

std::optional<DesktopEntry> SimApplicationIndex::Entry(const std::string& inId) {
  for (const DesktopEntry& entry : mEntries)
    if (entry.id == inId) return entry;
  return std::nullopt;
}

std::optional<DesktopEntry> SimApplicationIndex::EntryForProgram(const std::string& inClassName,
                                                                 const std::string& inInstanceName,
                                                                 const std::string& inExecutable) {
  return MatchDesktopEntry(mEntries, inClassName, inInstanceName, inExecutable, SimProcessTable::ResolveProgram);
}

void SimApplicationIndex::Install(DesktopEntry inEntry) {
  mContext.Later([this, entry = std::move(inEntry)] {
    std::erase_if(mEntries, [&](const DesktopEntry& e) { return e.id == entry.id; });
    mEntries.push_back(entry);
    std::sort(mEntries.begin(), mEntries.end(), [](const DesktopEntry& a, const DesktopEntry& b) { return a.id < b.id; });
    mObservers.Notify();
  });
}

void SimApplicationIndex::Uninstall(const std::string& inId) {
  mContext.Later([this, inId] {
    std::erase_if(mEntries, [&](const DesktopEntry& e) { return e.id == inId; });
    mObservers.Notify();
  });
}

}  // namespace qvdesktop::sim
