// The program switcher's list of applications: the running foreground applications, each with
// its hidden state, that the hide-others operations mark and commit.
#pragma once

#include "XCAF/XApplicationIdentifier.h"
#include "XCAF/XApplicationList.h"
#include "XCAF/XDataArray.h"

struct _SAppListData {
  XApplicationIdentifier mApplication;
  bool mRunning = false;
  bool mHidden = false;       // the process was hidden when the entry was made
  bool mWantsHidden = false;  // starts as mHidden
};

class PSSwitcherApplicationList : public XDataArray<_SAppListData> {
 public:
  // inOrder 0 sorts by process name; 1 and 2 keep the order of use. The additional
  // applications are not listed; the excluded ones (NULL for none) are left out.
  PSSwitcherApplicationList(const SInt32* inOrder, const XApplicationList* inAdditional,
                            const XApplicationList* inExcluded);
  ~PSSwitcherApplicationList() override;

  _SAppListData CopyData(const _SAppListData& inData) override { return inData; }
  CFStringRef CopyDataDescription(const _SAppListData* inData) override { return inData->mApplication.CopyName(); }
  bool IsDataEqual(const _SAppListData* inA, const _SAppListData* inB) override {
    return inA->mApplication == inB->mApplication;
  }

  const XApplicationIdentifier& GetApplication(const CFIndex& inIndex) const { return Get(inIndex).mApplication; }
  // On a running entry only.
  void SetWantsHidden(const CFIndex& inIndex, const bool& inWantsHidden);
  // Shows or hides every entry whose wanted state differs from its state when it was made.
  void CommitChanges();
};
