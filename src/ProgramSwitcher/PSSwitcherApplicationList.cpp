#include "ProgramSwitcher/PSSwitcherApplicationList.h"

#include "Carbon/LaunchServices.h"
#include "XCAF/XCoreFoundation.h"
#include "XCAF/XException.h"
#include "XCAF/XProcessSerialNumberList.h"
#include "XCAF/XRunningApplicationsList.h"

namespace {

bool IsEngineProcess(const ProcessSerialNumber& inPSN) {
  ProcessSerialNumber self = {0, kNoProcess};
  return GetCurrentProcess(&self) == noErr && XProcessSerialNumberList::IsSameProcess(self, inPSN);
}

void GetProcessesInOrder(SInt32 inSortOrder, XProcessSerialNumberList& outProcesses) {
  switch (inSortOrder) {
    case PSSwitcherApplicationList::kByName:
      XRunningApplicationsList::GetProcesses(outProcesses, false);
      outProcesses.SortByName();
      break;
    case PSSwitcherApplicationList::kByLaunch:
      outProcesses.Refresh(false);
      break;
    case PSSwitcherApplicationList::kByUse:
      XRunningApplicationsList::GetProcesses(outProcesses, false);
      break;
    default:
      break;
  }
}

}  // namespace

_SAppListData::_SAppListData(const ProcessSerialNumber& inPSN) : mApplication(inPSN), mRunning(true) {
  mHidden = mWantsHidden = !IsProcessVisible(&inPSN);
}

PSSwitcherApplicationList::PSSwitcherApplicationList(const SInt32* inSortOrder, const XApplicationList* inAdditional,
                                                     const XApplicationList* inExcluded)
    : XDataArray<_SAppListData>(kCFAllocatorDefault) {
  const SInt32 order = inSortOrder ? *inSortOrder : kByUse;
  XProcessSerialNumberList processes;
  GetProcessesInOrder(order, processes);
  for (CFIndex i = 0; i < processes.GetCount(); ++i) {
    if (IsEngineProcess(processes[i])) continue;
    try {
      Append(_SAppListData(processes[i]));
    } catch (const XException& e) {
      XLogUncaughtException(e, CFSTR("PSSwitcherApplicationList()"));
    }
  }
  if (inAdditional) AddAdditional(*inAdditional, order == kByName);
  if (inExcluded) {
    XApplicationList& excluded = const_cast<XApplicationList&>(*inExcluded);
    for (CFIndex i = GetCount() - 1; i >= 0; --i)
      if (excluded.IndexOf(Get(i).mApplication) != kCFNotFound) Remove(i);
  }
  ComputeIndices();
}

PSSwitcherApplicationList::PSSwitcherApplicationList(const XApplicationIdentifier& inApplication)
    : XDataArray<_SAppListData>(kCFAllocatorDefault) {
  _SAppListData entry(inApplication);
  ProcessSerialNumber psn;
  if (entry.mApplication.GetPSN(&psn, false) && !IsEngineProcess(psn)) {
    entry.mRunning = true;
    entry.mHidden = entry.mWantsHidden = !IsProcessVisible(&psn);
  }
  Append(entry);
  ComputeIndices();
}

PSSwitcherApplicationList::~PSSwitcherApplicationList() { RemoveAll(); }

void PSSwitcherApplicationList::AddAdditional(const XApplicationList& inAdditional, bool inByName) {
  for (CFIndex a = 0; a < inAdditional.GetCount(); ++a) {
    _SAppListData entry(inAdditional[a]);
    if (IndexOf(entry) != kCFNotFound) continue;
    CFIndex at = GetCount();
    if (inByName) {
      for (CFIndex i = 0; i < GetCount(); ++i) {
        if (XApplicationIdentifier::CompareByName(&Get(i).mApplication, &entry.mApplication) != kCFCompareLessThan) {
          at = i;
          break;
        }
      }
    }
    Insert(at, entry);
  }
}

// After the exclusions, so that the indices point into the final list. The engine is never the
// front application: its own process is in no entry.
void PSSwitcherApplicationList::ComputeIndices() {
  mFrontIndex = mPreviousFrontIndex = mFinderIndex = -1;
  const ProcessSerialNumber front = XRunningApplicationsList::GetFrontProcess();
  const ProcessSerialNumber previous = XRunningApplicationsList::GetPreviousFrontProcess();
  const OSType finder = MakeOSType("MACS");
  for (CFIndex i = 0; i < GetCount(); ++i) {
    _SAppListData& entry = Get(i);
    ProcessSerialNumber psn;
    if (!entry.mApplication.GetPSN(&psn, true) || IsEngineProcess(psn)) continue;
    if (XProcessSerialNumberList::IsSameProcess(psn, previous)) mPreviousFrontIndex = i;
    if (XProcessSerialNumberList::IsSameProcess(psn, front)) mFrontIndex = i;
    if (entry.mApplication.GetAppCreator() == finder) mFinderIndex = i;
  }
}

bool PSSwitcherApplicationList::IsRunning(const CFIndex& inIndex) const { return IsListed(inIndex) && Get(inIndex).mRunning; }
bool PSSwitcherApplicationList::IsMarkedLaunch(const CFIndex& inIndex) const {
  return IsListed(inIndex) && Get(inIndex).mLaunch;
}
bool PSSwitcherApplicationList::IsMarkedQuit(const CFIndex& inIndex) const { return IsListed(inIndex) && Get(inIndex).mQuit; }
bool PSSwitcherApplicationList::IsMarkedForceQuit(const CFIndex& inIndex) const {
  return IsListed(inIndex) && Get(inIndex).mForceQuit;
}
bool PSSwitcherApplicationList::WantsHidden(const CFIndex& inIndex) const {
  return IsListed(inIndex) && Get(inIndex).mWantsHidden;
}
bool PSSwitcherApplicationList::IsShowHideChanged(const CFIndex& inIndex) const {
  return IsListed(inIndex) && Get(inIndex).mWantsHidden != Get(inIndex).mHidden;
}

void PSSwitcherApplicationList::SetWantsHidden(const CFIndex& inIndex, const bool& inWantsHidden) {
  if (IsListed(inIndex) && Get(inIndex).mRunning) Get(inIndex).mWantsHidden = inWantsHidden;
}

void PSSwitcherApplicationList::SetQuitMark(const CFIndex& inIndex, const bool& inQuit) {
  if (!IsListed(inIndex) || !Get(inIndex).mRunning) return;
  _SAppListData& entry = Get(inIndex);
  entry.mQuit = inQuit;
  entry.mForceQuit = false;
  entry.mLaunch = false;
}

void PSSwitcherApplicationList::SetForceQuitMark(const CFIndex& inIndex, const bool& inForceQuit) {
  if (!HasRunningApplicationClass()) {
    SetQuitMark(inIndex, inForceQuit);
    return;
  }
  if (!IsListed(inIndex) || !Get(inIndex).mRunning) return;
  _SAppListData& entry = Get(inIndex);
  entry.mForceQuit = inForceQuit;
  entry.mQuit = false;
  entry.mLaunch = false;
}

void PSSwitcherApplicationList::SetLaunchMark(const CFIndex& inIndex, const bool& inLaunch) {
  if (!IsListed(inIndex)) return;
  _SAppListData& entry = Get(inIndex);
  entry.mLaunch = entry.mRunning && !entry.mQuit && !entry.mForceQuit ? false : inLaunch;
}

void PSSwitcherApplicationList::ActivateOrLaunch(const CFIndex& inIndex) {
  if (!IsListed(inIndex)) return;
  _SAppListData& entry = Get(inIndex);
  if (!entry.mRunning) {
    if (entry.mOpened) return;
    FSRef file;
    if (entry.mApplication.GetFSRef(&file) != noErr) return;
    entry.mOpened = true;
    LSOpenItemsWithRole(&file, 1, kLSRolesAll, NULL, NULL, NULL, 0);
    return;
  }
  ProcessSerialNumber psn;
  if (entry.mApplication.GetPSN(&psn, true)) SetFrontProcess(&psn);
}

void PSSwitcherApplicationList::CommitChanges() {
  for (CFIndex i = 0; i < GetCount(); ++i) {
    _SAppListData& entry = Get(i);
    const bool relaunch = entry.mRunning && entry.mLaunch;
    if (entry.mQuit) {
      entry.mApplication.Quit(relaunch);
    } else if (entry.mForceQuit) {
      entry.mApplication.ForceQuit(relaunch);
    } else if (entry.mLaunch) {
      ActivateOrLaunch(i);
    } else if (entry.mWantsHidden != entry.mHidden) {
      ProcessSerialNumber psn;
      if (entry.mApplication.GetPSN(&psn, true)) ShowHideProcess(&psn, !entry.mWantsHidden);
    }
  }
}
