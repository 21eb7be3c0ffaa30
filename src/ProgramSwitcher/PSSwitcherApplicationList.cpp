#include "ProgramSwitcher/PSSwitcherApplicationList.h"

#include "XCAF/XCoreFoundation.h"
#include "XCAF/XException.h"
#include "XCAF/XProcessSerialNumberList.h"

PSSwitcherApplicationList::PSSwitcherApplicationList(const SInt32* inOrder, const XApplicationList*,
                                                     const XApplicationList* inExcluded)
    : XDataArray<_SAppListData>(kCFAllocatorDefault) {
  XProcessSerialNumberList processes;
  processes.Refresh(false);
  if (inOrder && *inOrder == 0) processes.SortByName();
  for (CFIndex i = 0; i < processes.GetCount(); ++i) {
    try {
      _SAppListData entry{XApplicationIdentifier(processes[i]), true, false, false};
      entry.mHidden = entry.mWantsHidden = !IsProcessVisible(&processes[i]);
      Append(entry);
    } catch (const XException& e) {
      XLogUncaughtException(e, CFSTR("PSSwitcherApplicationList()"));
    }
  }
  if (!inExcluded) return;
  XApplicationList& excluded = const_cast<XApplicationList&>(*inExcluded);
  for (CFIndex i = GetCount() - 1; i >= 0; --i)
    if (excluded.IndexOf(Get(i).mApplication) != kCFNotFound) Remove(i);
}

PSSwitcherApplicationList::~PSSwitcherApplicationList() { RemoveAll(); }

void PSSwitcherApplicationList::SetWantsHidden(const CFIndex& inIndex, const bool& inWantsHidden) {
  if (inIndex >= 0 && inIndex < GetCount() && Get(inIndex).mRunning) Get(inIndex).mWantsHidden = inWantsHidden;
}

void PSSwitcherApplicationList::CommitChanges() {
  for (CFIndex i = 0; i < GetCount(); ++i) {
    _SAppListData& entry = Get(i);
    if (entry.mWantsHidden == entry.mHidden) continue;
    ProcessSerialNumber psn;
    if (entry.mApplication.GetPSN(&psn, true)) ShowHideProcess(&psn, !entry.mWantsHidden);
  }
}
