// What the X11 desktop knows of a program when its first window appears: its executable from
// /proc, the desktop entry that describes it, and a pidfd watch that reports its end.
#pragma once

#include <QObject>
#include <map>
#include <memory>

#include "desktop/ApplicationTracker.h"
#include "desktop/x11/ProcessHandle.h"

namespace qvdesktop::x11 {

class X11ProgramFacts : public QObject {
 public:
  X11ProgramFacts(ApplicationIndex& inIndex, std::function<void(ProcessIdentity)> inExited);

  ApplicationTracker::ProgramFacts Facts(const WindowInfo& inWindow);
  // A quit program's watch is dropped (once the event loop is back, never from inside it).
  void Forget(ProcessIdentity inProcess);

 private:
  ApplicationIndex& mIndex;
  std::function<void(ProcessIdentity)> mExited;
  std::map<ProcessIdentity, std::unique_ptr<ProcessExitWatch>> mWatches;
};

}  // namespace qvdesktop::x11
