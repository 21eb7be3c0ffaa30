#include "desktop/x11/X11ProgramFacts.h"

#include <QMetaObject>

#include "desktop/ProcFs.h"

namespace qvdesktop::x11 {

X11ProgramFacts::X11ProgramFacts(ApplicationIndex& inIndex, std::function<void(ProcessIdentity)> inExited)
    : mIndex(inIndex), mExited(std::move(inExited)) {}

ApplicationTracker::ProgramFacts X11ProgramFacts::Facts(const WindowInfo& inWindow) {
  ApplicationTracker::ProgramFacts facts;
  const ProcessIdentity process = inWindow.process;
  facts.executable = ReadExecutable(process.pid);
  if (auto entry = mIndex.EntryForProgram(inWindow.className, inWindow.instanceName, facts.executable)) {
    facts.desktopEntryId = entry->id;
    facts.entryName = entry->name;
  }
  if (auto watch = ProcessExitWatch::Start(process, [this, process] { mExited(process); })) {
    facts.exitWatched = true;
    mWatches[process] = std::move(watch);
  }
  return facts;
}

void X11ProgramFacts::Forget(ProcessIdentity inProcess) {
  QMetaObject::invokeMethod(this, [this, inProcess] { mWatches.erase(inProcess); }, Qt::QueuedConnection);
}

}  // namespace qvdesktop::x11
