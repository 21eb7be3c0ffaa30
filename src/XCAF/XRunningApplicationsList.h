// The running processes of the whole program in activation order (most recently active first,
// background-only processes at the back), the recently used applications (oldest first, at most
// 100, kept in "Quorvane Recent Applications.plist" between runs), and the receivers told of
// every launch, quit and change of the front application, synchronously and in registration
// order, after the lists have been brought up to date.
//
// Where an operation takes a mode, 1 takes a listed entry as listed; any other value also asks
// that its process still exists.
#pragma once

#include <functional>
#include <vector>

#include "CoreFoundation/CFBase.h"
#include "Carbon/Files.h"
#include "Carbon/Processes.h"

class XApplicationIdentifier;
class XApplicationList;
class XProcessSerialNumberList;

// Registers itself on construction and unregisters on destruction. A receiver must not be
// destroyed while it is being called.
class HandleAppLaunchQuitReceiver {
 public:
  HandleAppLaunchQuitReceiver();
  HandleAppLaunchQuitReceiver(const HandleAppLaunchQuitReceiver&) = delete;
  HandleAppLaunchQuitReceiver& operator=(const HandleAppLaunchQuitReceiver&) = delete;
  virtual ~HandleAppLaunchQuitReceiver();
  virtual void HandleAppLaunched(const ProcessSerialNumber& inPSN, const FSRef& inBundle, bool inBackgroundOnly) = 0;
  virtual void HandleAppQuit(const ProcessSerialNumber& inPSN, const FSRef& inBundle, bool inBackgroundOnly) = 0;
};

class HandleFrontAppChangedReceiver {
 public:
  HandleFrontAppChangedReceiver();
  HandleFrontAppChangedReceiver(const HandleFrontAppChangedReceiver&) = delete;
  HandleFrontAppChangedReceiver& operator=(const HandleFrontAppChangedReceiver&) = delete;
  virtual ~HandleFrontAppChangedReceiver();
  virtual void HandleFrontAppChanged(const ProcessSerialNumber& inNewFront, const ProcessSerialNumber& inPreviousFront) = 0;
};

namespace XRunningApplicationsList {

enum : int { kTakeListed = 1, kMustExist = 0 };
enum : CFIndex { kMaxRecentApplications = 100 };

// Once per process: loads the recent applications, lists every running process with the front
// one first and starts following application events.
void Start();
// Saves the recent applications and stops following events; the receivers are forgotten. The
// lists stay as they are, and Start does not run again.
void Stop();

// Drops the processes that have ended, then lists the others.
void GetProcesses(XProcessSerialNumberList& outProcesses, bool inIncludeBackgroundOnly);
// {0, 0} when nothing is listed; both start the module.
ProcessSerialNumber GetFrontProcess();
ProcessSerialNumber GetPreviousFrontProcess();
// Gives the focus back to the front process's front window.
void ActivateFrontProcess();
// The same, then inDone(true) once the window manager reports it active, or inDone(false) when
// it did not in time or there is no front process (then at once).
void ActivateFrontProcessThen(std::function<void(bool inActive)> inDone);

bool FindProcessByCreator(int inMode, const OSType* inCreator, ProcessSerialNumber* outPSN);
bool FindProcessByBundle(int inMode, const FSRef& inBundle, ProcessSerialNumber* outPSN, bool* outBackgroundOnly);
bool LookUpProcess(int inMode, const ProcessSerialNumber& inPSN, FSRef* outBundle, bool* outBackgroundOnly);
bool GetBackgroundOnly(int inMode, const ProcessSerialNumber& inPSN, bool* outBackgroundOnly);
bool GetBundleOfProcess(int inMode, const ProcessSerialNumber& inPSN, FSRef* outBundle);
void MakeApplicationIdentifier(int inMode, const ProcessSerialNumber& inPSN, XApplicationIdentifier& outApplication);
bool IsProcessRunning(const ProcessSerialNumber& inPSN);

// Most recently used first, at most inMax; with inNotRunningOnly the running ones are left out
// and do not count.
void GetRecentApplications(XApplicationList& outApplications, CFIndex inMax, bool inNotRunningOnly);
// Only when that application is not running: every equal entry goes.
void RemoveRecentApplication(const XApplicationIdentifier& inApplication);
// Leaves only the running foreground applications.
void ClearRecentApplications();

// The steps the event handler and Start are made of.
// The processes the system enumerates, least recently active first: adding them in this order
// leaves the running list and the recent list in the desktop's order.
std::vector<ProcessSerialNumber> EnumerateProcessesLeastRecentFirst();
void AddProcess(const ProcessSerialNumber& inPSN, bool inReplace);
void AddRecentApplication(const ProcessSerialNumber& inPSN);
// Removes ended processes; without inCheckAll the first two entries stay unchecked.
void Prune(bool inCheckAll);
void HandleAppLaunched(const ProcessSerialNumber& inPSN);
void HandleAppQuit(const ProcessSerialNumber& inPSN);
void HandleFrontAppChanged(const ProcessSerialNumber& inPSN);
// One application event (kind 5, 6 or 7) as the event handler reads it: logged with the status
// of its process parameter, then handled when the process could be read.
void HandleApplicationEvent(UInt32 inKind, OSStatus inParameterStatus, const ProcessSerialNumber& inPSN);
void LoadRecentApplications();
void SaveRecentApplications();

// Tests start each case from nothing: no lists, no receivers, no handler, not started.
void ResetForTesting();
void ResetRecentApplicationsForTesting();

}  // namespace XRunningApplicationsList
