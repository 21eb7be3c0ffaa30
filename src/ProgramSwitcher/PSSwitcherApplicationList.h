// The program switcher's model: an ordered list of applications, each with the marks the user
// sets in the HUD (launch, quit, force quit, show or hide), and the positions of the front
// application, the one active before it and the Finder. The list is built once, marked, and
// committed; the HUD builds a new one whenever anything changes. The hide-others operations
// build one of the running applications, mark all but one hidden and commit it.
//
// Marks keep these rules: quit and force quit only on running entries and never both; a launch
// mark on a running entry only together with one of them, where it means relaunch; the wanted
// hidden state only on running entries.
#pragma once

#include "XCAF/XApplicationIdentifier.h"
#include "XCAF/XApplicationList.h"
#include "XCAF/XDataArray.h"

struct _SAppListData {
  _SAppListData() = default;
  // Not running, no marks.
  explicit _SAppListData(const XApplicationIdentifier& inApplication) : mApplication(inApplication) {}
  // Running, hidden as the process is now.
  explicit _SAppListData(const ProcessSerialNumber& inPSN);
  virtual ~_SAppListData() = default;

  XApplicationIdentifier mApplication;
  bool mRunning = false;
  bool mLaunch = false;  // with mQuit or mForceQuit: relaunch once it has quit
  bool mQuit = false;
  bool mForceQuit = false;
  bool mHidden = false;       // the process was hidden when the entry was made
  bool mWantsHidden = false;  // starts as mHidden
  bool mOpened = false;       // this list has launched the application already
};

class PSSwitcherApplicationList : public XDataArray<_SAppListData> {
 public:
  enum : SInt32 { kByName = 0, kByLaunch = 1, kByUse = 2 };

  // The running foreground applications (not the engine) in the sort order (by name, or most
  // recently active first for launch and use order; another order lists none), then the
  // additional applications that are not listed yet (merged by name into a list by name,
  // appended otherwise), less the excluded ones. Either list may be NULL.
  PSSwitcherApplicationList(const SInt32* inSortOrder, const XApplicationList* inAdditional,
                            const XApplicationList* inExcluded);
  // One entry for the application, running when it has a process.
  explicit PSSwitcherApplicationList(const XApplicationIdentifier& inApplication);
  ~PSSwitcherApplicationList() override;

  _SAppListData CopyData(const _SAppListData& inData) override { return inData; }
  CFStringRef CopyDataDescription(const _SAppListData* inData) override { return inData->mApplication.CopyName(); }
  bool IsDataEqual(const _SAppListData* inA, const _SAppListData* inB) override {
    return inA->mApplication == inB->mApplication;
  }

  const XApplicationIdentifier& GetApplication(const CFIndex& inIndex) const { return Get(inIndex).mApplication; }
  XApplicationIdentifier& GetApplication(const CFIndex& inIndex) { return Get(inIndex).mApplication; }
  // "" when unset; the caller releases it.
  CFStringRef CopyName(const CFIndex& inIndex) const { return Get(inIndex).mApplication.CopyName(); }
  XIcon GetIcon(const CFIndex& inIndex) { return Get(inIndex).mApplication.GetIcon(); }

  // False for an index outside the list.
  bool IsRunning(const CFIndex& inIndex) const;
  bool IsMarkedLaunch(const CFIndex& inIndex) const;
  bool IsMarkedQuit(const CFIndex& inIndex) const;
  bool IsMarkedForceQuit(const CFIndex& inIndex) const;
  bool WantsHidden(const CFIndex& inIndex) const;
  bool IsShowHideChanged(const CFIndex& inIndex) const;

  // Each does nothing for an index outside the list, or where the rules above refuse it.
  void SetLaunchMark(const CFIndex& inIndex, const bool& inLaunch);
  void SetQuitMark(const CFIndex& inIndex, const bool& inQuit);
  void SetForceQuitMark(const CFIndex& inIndex, const bool& inForceQuit);
  void SetWantsHidden(const CFIndex& inIndex, const bool& inWantsHidden);

  // Brings a running entry's application to the front, or opens a not-running one; a
  // not-running entry is opened once for the life of the list, however often it is asked.
  void ActivateOrLaunch(const CFIndex& inIndex);
  // Applies every entry's marks in list order: quit or force quit (relaunching when also marked
  // launch), else launch (ActivateOrLaunch), else the show or hide the user wants. Failures
  // are silent.
  void CommitChanges();

  // -1 when there is none.
  CFIndex GetFrontIndex() const { return mFrontIndex; }
  CFIndex GetPreviousFrontIndex() const { return mPreviousFrontIndex; }
  CFIndex GetFinderIndex() const { return mFinderIndex; }

 private:
  bool IsListed(const CFIndex& inIndex) const { return inIndex >= 0 && inIndex < GetCount(); }
  void AddAdditional(const XApplicationList& inAdditional, bool inByName);
  void ComputeIndices();

  CFIndex mFrontIndex = -1;
  CFIndex mPreviousFrontIndex = -1;
  CFIndex mFinderIndex = -1;
};
