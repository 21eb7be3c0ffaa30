#include "Utility/ApplicationCollection.h"

#include <optional>
#include <set>

#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFDate.h"
#include "CoreFoundation/CFQt.h"
#include "desktop/Desktop.h"
#include "XCAF/XProcessSerialNumberList.h"
#include "XCAF/XRunningApplicationsList.h"

namespace {

// The installed applications, read from the desktop's application index, which follows the
// application directories. The cache is dropped when the index reports a change and after
// 120 seconds without use; every use while it is kept starts the 120 seconds again.
struct ApplicationFolders {
  XApplicationList applications;
  bool valid = false;
  CFAbsoluteTime lastUse = 0;
  qvdesktop::Desktop* watched = nullptr;
  qvdesktop::Subscription changes;
};

ApplicationFolders& Folders() {
  static ApplicationFolders* sFolders = new ApplicationFolders;
  return *sFolders;
}

bool IsEngine(const XApplicationIdentifier& inApplication) {
  ProcessSerialNumber self = {0, kNoProcess};
  if (GetCurrentProcess(&self) != noErr) return false;
  return inApplication.IsApplicationOfProcess(self);
}

void ReadApplicationFolders(ApplicationFolders& ioFolders, qvdesktop::Desktop& inDesktop) {
  ioFolders.applications.RemoveAll();
  const XApplicationIdentifier engine = XApplicationIdentifier::GetCurrentApplication();
  for (const qvdesktop::DesktopEntry& entry : inDesktop.GetApplicationIndex().Entries()) {
    if (entry.noDisplay || entry.path.empty()) continue;
    CFContainer<CFStringRef> path(CFStringCreateWithCString(kCFAllocatorDefault, entry.path.c_str(), kCFStringEncodingUTF8));
    if (path.IsNull()) continue;
    XApplicationIdentifier application(path.Get());
    if (!application.IsInitialized() || application == engine) continue;
    ioFolders.applications.Append(application);
  }
  ioFolders.valid = true;
}

void RefreshApplicationFoldersIfStale() {
  ApplicationFolders& folders = Folders();
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (desktop != folders.watched) {
    folders.changes.Cancel();
    folders.valid = false;
    folders.watched = desktop;
    if (desktop) folders.changes = desktop->GetApplicationIndex().Observe([] { Folders().valid = false; });
  }
  const CFAbsoluteTime now = CFAbsoluteTimeGetCurrent();
  if (now - folders.lastUse >= kApplicationFoldersKeepSeconds) folders.valid = false;
  folders.lastUse = now;
  if (folders.valid) return;
  if (desktop)
    ReadApplicationFolders(folders, *desktop);
  else
    folders.applications.RemoveAll();
}

std::optional<std::string> PathOf(const XApplicationIdentifier& inApplication) {
  CFStringRef path = inApplication.GetPath();
  if (!path) return std::nullopt;
  return QStringFromCFString(path).toStdString();
}

// The out list with the set of the files it lists.
class Collected {
 public:
  explicit Collected(XApplicationList& ioList) : mList(ioList) {}

  void AddUnique(const XApplicationIdentifier& inApplication) {
    if (const std::optional<std::string> path = PathOf(inApplication)) {
      if (!mPaths.insert(*path).second) return;
    } else if (mList.IndexOf(inApplication) != kCFNotFound) {
      return;
    }
    mList.Append(inApplication);
  }
  void Append(const XApplicationIdentifier& inApplication) {
    if (const std::optional<std::string> path = PathOf(inApplication)) mPaths.insert(*path);
    mList.Append(inApplication);
  }
  void RemoveFirst(const XApplicationIdentifier& inApplication) {
    const std::optional<std::string> path = PathOf(inApplication);
    if (!path) {
      const CFIndex index = mList.IndexOf(inApplication);
      if (index != kCFNotFound) mList.Remove(index);
      return;
    }
    if (mPaths.erase(*path) == 0) return;
    for (CFIndex i = 0; i < mList.GetCount(); ++i) {
      if (PathOf(mList[i]) == path) {
        mList.Remove(i);
        return;
      }
    }
  }

 private:
  XApplicationList& mList;
  std::set<std::string> mPaths;
};

}  // namespace

void CopyAllApplications(UInt32 inFlags, XApplicationList& outApplications, const XApplicationList& inIncluded,
                         const XApplicationList& inExcluded) {
  if (inFlags & (kCollectApplicationsFolders | kCollectUtilitiesFolders)) RefreshApplicationFoldersIfStale();
  outApplications.RemoveAll();
  Collected collected(outApplications);
  if (inFlags & kCollectApplicationsFolders) {
    const XApplicationList& installed = Folders().applications;
    for (CFIndex i = 0; i < installed.GetCount(); ++i) collected.Append(installed[i]);
  }
  if (inFlags & kCollectRunningApplications) {
    XProcessSerialNumberList processes;
    XRunningApplicationsList::GetProcesses(processes, false);
    for (CFIndex i = 0; i < processes.GetCount(); ++i) {
      XApplicationIdentifier application(processes[i]);
      if (application.IsInitialized() && !IsEngine(application)) collected.AddUnique(application);
    }
  }
  if (inFlags & kCollectRecentApplications) {
    XApplicationList recent;
    XRunningApplicationsList::GetRecentApplications(recent, kCollectedRecentApplications, true);
    for (CFIndex i = 0; i < recent.GetCount(); ++i)
      if (!IsEngine(recent[i])) collected.AddUnique(recent[i]);
  }
  for (CFIndex i = 0; i < inIncluded.GetCount(); ++i) collected.AddUnique(inIncluded[i]);
  for (CFIndex i = 0; i < inExcluded.GetCount(); ++i) collected.RemoveFirst(inExcluded[i]);
}

QString ApplicationDisplayName(const XApplicationIdentifier& inApplication) {
  CFContainer<CFStringRef> name(inApplication.CopyName());
  QString text = QStringFromCFString(name.Get());
  for (const QLatin1StringView suffix : {QLatin1StringView(".desktop"), QLatin1StringView(".app")}) {
    if (text.size() > suffix.size() && text.endsWith(suffix, Qt::CaseInsensitive)) {
      text.chop(suffix.size());
      break;
    }
  }
  return text;
}

void ResetApplicationFoldersForTesting() {
  ApplicationFolders& folders = Folders();
  folders.changes.Cancel();
  folders.applications.RemoveAll();
  folders.valid = false;
  folders.lastUse = 0;
  folders.watched = nullptr;
}
