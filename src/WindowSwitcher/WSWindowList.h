// The windows of one application that a user would switch to, as the window switcher shows
// them: titled standard windows and dialogs, front-most first, each with its title and icon at
// build time and two marks (close it; the minimised state wanted). The marks are applied to
// one window at a time.
#pragma once

#include <QString>
#include <vector>

#include "CFMethods/CFContainer.h"
#include "XCAF/XAXApplicationElement.h"
#include "XCAF/XAXWindowElement.h"
#include "XCAF/XIcon.h"

class WSWindowList {
 public:
  class WSWindowEntry {
   public:
    WSWindowEntry(const XAXWindowElement& inWindow, CFStringRef inTitle, const XIcon& inIcon, bool inMinimize);
    WSWindowEntry(const WSWindowEntry& inOther) = default;
    WSWindowEntry& operator=(const WSWindowEntry& inOther) = default;
    virtual ~WSWindowEntry() = default;

    XAXWindowElement mWindow;
    CFContainer<CFStringRef> mTitle;
    XIcon mIcon;
    bool mClose = false;
    bool mMinimize = false;
  };

  explicit WSWindowList(const XAXApplicationElement& inApplication);
  virtual ~WSWindowList() = default;

  CFIndex GetCount() const { return CFIndex(mEntries.size()); }
  virtual XAXWindowElement& GetWindowElement(const CFIndex& inIndex);
  virtual QString GetName(const CFIndex& inIndex) const;
  virtual XIcon& GetIcon(const CFIndex& inIndex);

  bool GetCloseMark(const CFIndex& inIndex) const { return mEntries[inIndex].mClose; }
  void SetCloseMark(const CFIndex& inIndex, bool inMark) { mEntries[inIndex].mClose = inMark; }
  bool GetMinimizeMark(const CFIndex& inIndex) const { return mEntries[inIndex].mMinimize; }
  void SetMinimizeMark(const CFIndex& inIndex, bool inMark) { mEntries[inIndex].mMinimize = inMark; }

  bool IsMainWindow(const CFIndex& inIndex) const;
  void MakeMainWindow(const CFIndex& inIndex);
  // By title: case-insensitive, localised, numeric.
  void SortByTitle();
  // Minimises or restores the window as marked, then closes it when marked.
  void CommitEntry(const CFIndex& inIndex);
  // The entry of that window, -1 when it is not listed.
  CFIndex IndexOf(const XAXWindowElement& inWindow) const;

 private:
  std::vector<WSWindowEntry> mEntries;
};
