#include "XCAF/XRunningApplicationsList.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Carbon/ApplicationEventSource.h"
#include "CoreFoundation/ObserverEntries.h"
#include "HIFramework/TEventHandler.h"
#include "XCAF/XApplicationIdentifier.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XCoreFoundation.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XProcessSerialNumberList.h"

namespace {

const char* const kCategory = "RunningApplicationsList";

struct ProcessEntry {
  FSRef bundle;  // all zero when the system gives none
  ProcessSerialNumber process;
  UInt8 backgroundOnly;
  OSType signature;
};

// Follows the application events for as long as it lives, and passes every one on.
class RunningApplicationsListEventHandler : public TEventHandler {
 public:
  RunningApplicationsListEventHandler() {
    static const EventTypeSpec kTypes[] = {{kEventClassApplication, kEventAppFrontSwitched},
                                           {kEventClassApplication, kEventAppLaunched},
                                           {kEventClassApplication, kEventAppTerminated}};
    XAssertNoErr( AddEventTypes( 3, kTypes ) );
  }

  OSStatus HandleEvent(EventHandlerCallRef inCallRef, TCarbonEvent& inEvent) override {
    if (inEvent.GetClass() == kEventClassApplication) {
      ProcessSerialNumber psn = {0, kNoProcess};
      const OSStatus err = inEvent.GetParameter(kEventParamProcessID, typeProcessSerialNumber, sizeof psn, &psn);
      XRunningApplicationsList::HandleApplicationEvent(inEvent.GetKind(), err, psn);
    }
    return TEventHandler::HandleEvent(inCallRef, inEvent);
  }

  EventTargetRef GetEventTarget() override { return GetApplicationEventTarget(); }
};

struct State {
  std::vector<ProcessEntry> running;  // front first
  qvcf::ObserverEntries<HandleAppLaunchQuitReceiver*> launchQuitReceivers;
  qvcf::ObserverEntries<HandleFrontAppChangedReceiver*> frontReceivers;
  RunningApplicationsListEventHandler* handler = nullptr;
  bool started = false;
};

State& TheState() {
  static State sState;
  return sState;
}

bool SameProcess(const ProcessSerialNumber& inA, const ProcessSerialNumber& inB) {
  return XProcessSerialNumberList::IsSameProcess(inA, inB);
}

bool PassesMode(int inMode, const ProcessEntry& inEntry) {
  return inMode == XRunningApplicationsList::kTakeListed || XRunningApplicationsList::IsProcessRunning(inEntry.process);
}

template <class Matches>
const ProcessEntry* FindEntry(int inMode, Matches inMatches) {
  for (const ProcessEntry& entry : TheState().running)
    if (inMatches(entry) && PassesMode(inMode, entry)) return &entry;
  return nullptr;
}

// The system's front process, asked outside the module's namespace so that the assertion names
// the system call.
void AddSystemFrontProcess() {
  ProcessSerialNumber psn = {0, kNoProcess};
  XAssertNoErr( GetFrontProcess( &psn ) );
  XRunningApplicationsList::AddProcess(psn, true);
}

// Receivers may come and go while others are called: each is called only while it is still
// registered, in registration order.
template <class Receiver, class Call>
void CallReceivers(qvcf::ObserverEntries<Receiver*>& inList, Call inCall) {
  inList.CallEach(inList.Due(), "XRunningApplicationsList receiver", inCall);
}

}  // namespace

HandleAppLaunchQuitReceiver::HandleAppLaunchQuitReceiver() {
  XLog(kCategory, CFSTR("XRunningApplicationsList::AddHandleAppLaunchQuit"));
  TheState().launchQuitReceivers.Add(this);
}

HandleAppLaunchQuitReceiver::~HandleAppLaunchQuitReceiver() {
  TheState().launchQuitReceivers.RemoveIf([this](const HandleAppLaunchQuitReceiver* r) { return r == this; });
}

HandleFrontAppChangedReceiver::HandleFrontAppChangedReceiver() { TheState().frontReceivers.Add(this); }

HandleFrontAppChangedReceiver::~HandleFrontAppChangedReceiver() {
  TheState().frontReceivers.RemoveIf([this](const HandleFrontAppChangedReceiver* r) { return r == this; });
}

namespace XRunningApplicationsList {

void Start() {
  State& state = TheState();
  if (state.started) return;
  state.started = true;
  LoadRecentApplications();
  for (const ProcessSerialNumber& psn : EnumerateProcessesLeastRecentFirst()) AddProcess(psn, false);
  AddSystemFrontProcess();
  StartApplicationEventSource();
  state.handler = new RunningApplicationsListEventHandler;
}

void Stop() {
  State& state = TheState();
  SaveRecentApplications();
  delete state.handler;
  state.handler = nullptr;
  state.launchQuitReceivers.Clear();
  state.frontReceivers.Clear();
}

void GetProcesses(XProcessSerialNumberList& outProcesses, bool inIncludeBackgroundOnly) {
  Prune(true);
  outProcesses.RemoveAll();
  for (const ProcessEntry& entry : TheState().running)
    if (inIncludeBackgroundOnly || !entry.backgroundOnly) outProcesses.Append(entry.process);
}

ProcessSerialNumber GetFrontProcess() {
  Start();
  const auto& running = TheState().running;
  return running.empty() ? ProcessSerialNumber{0, kNoProcess} : running[0].process;
}

ProcessSerialNumber GetPreviousFrontProcess() {
  Start();
  const auto& running = TheState().running;
  return running.size() < 2 ? ProcessSerialNumber{0, kNoProcess} : running[1].process;
}

void ActivateFrontProcess() {
  const ProcessSerialNumber front = GetFrontProcess();
  SetFrontProcessWithOptions(&front, kSetFrontProcessFrontWindowOnly);
}

void ActivateFrontProcessThen(std::function<void(bool inActive)> inDone) {
  const ProcessSerialNumber front = GetFrontProcess();
  if (SetFrontProcessWithOptionsThen(&front, kSetFrontProcessFrontWindowOnly, inDone) != noErr) inDone(false);
}

bool FindProcessByCreator(int inMode, const OSType* inCreator, ProcessSerialNumber* outPSN) {
  const ProcessEntry* entry = FindEntry(inMode, [&](const ProcessEntry& e) { return e.signature == *inCreator; });
  *outPSN = entry ? entry->process : ProcessSerialNumber{0, kNoProcess};
  return entry != nullptr;
}

bool FindProcessByBundle(int inMode, const FSRef& inBundle, ProcessSerialNumber* outPSN, bool* outBackgroundOnly) {
  const ProcessEntry* entry =
      FindEntry(inMode, [&](const ProcessEntry& e) { return FSCompareFSRefs(&e.bundle, &inBundle) == noErr; });
  *outPSN = entry ? entry->process : ProcessSerialNumber{0, kNoProcess};
  if (entry && outBackgroundOnly) *outBackgroundOnly = entry->backgroundOnly;
  return entry != nullptr;
}

bool LookUpProcess(int inMode, const ProcessSerialNumber& inPSN, FSRef* outBundle, bool* outBackgroundOnly) {
  if (inMode != kTakeListed && !IsProcessRunning(inPSN)) return false;
  for (const ProcessEntry& entry : TheState().running) {
    if (!SameProcess(entry.process, inPSN)) continue;
    if (outBundle) *outBundle = entry.bundle;
    if (outBackgroundOnly) *outBackgroundOnly = entry.backgroundOnly;
    return true;
  }
  if (outBundle) std::memset(outBundle, 0, sizeof *outBundle);
  return false;
}

bool GetBackgroundOnly(int inMode, const ProcessSerialNumber& inPSN, bool* outBackgroundOnly) {
  return LookUpProcess(inMode, inPSN, nullptr, outBackgroundOnly);
}

bool GetBundleOfProcess(int inMode, const ProcessSerialNumber& inPSN, FSRef* outBundle) {
  return LookUpProcess(inMode, inPSN, outBundle, nullptr);
}

void MakeApplicationIdentifier(int inMode, const ProcessSerialNumber& inPSN, XApplicationIdentifier& outApplication) {
  FSRef bundle;
  if (GetBundleOfProcess(inMode, inPSN, &bundle))
    outApplication = XApplicationIdentifier(inPSN, &bundle);
  else
    outApplication = XApplicationIdentifier(inPSN);
}

bool IsProcessRunning(const ProcessSerialNumber& inPSN) {
  ProcessInfoRec info = {};
  info.processInfoLength = sizeof info;
  return GetProcessInformation(&inPSN, &info) == noErr;
}

// The desktop enumerates the most recently active first; each added process goes to the front
// of the running list and the newest end of the recent list.
std::vector<ProcessSerialNumber> EnumerateProcessesLeastRecentFirst() {
  std::vector<ProcessSerialNumber> processes;
  ProcessSerialNumber psn = {0, kNoProcess};
  while (GetNextProcess(&psn) == noErr) processes.push_back(psn);
  std::reverse(processes.begin(), processes.end());
  return processes;
}

void AddProcess(const ProcessSerialNumber& inPSN, bool inReplace) {
  ProcessInfoRec info = {};
  info.processInfoLength = sizeof info;
  const OSErr err = GetProcessInformation(&inPSN, &info);
  if (err != procNotFound) XAssertNoErr( err );
  if (err == noErr) {
    ProcessEntry entry;
    entry.process = info.processNumber;
    entry.backgroundOnly = (info.processMode & modeOnlyBackground) != 0;
    entry.signature = info.processSignature;
    if (GetProcessBundleLocation(&inPSN, &entry.bundle) != noErr) std::memset(&entry.bundle, 0, sizeof entry.bundle);
    auto& running = TheState().running;
    if (inReplace) std::erase_if(running, [&](const ProcessEntry& e) { return SameProcess(e.process, inPSN); });
    if (entry.backgroundOnly)
      running.push_back(entry);
    else
      running.insert(running.begin(), entry);
  }
  AddRecentApplication(inPSN);
}

void Prune(bool inCheckAll) {
  auto& running = TheState().running;
  size_t index = 0;
  std::erase_if(running, [&](const ProcessEntry& entry) {
    const bool keptUnchecked = !inCheckAll && index++ < 2;
    return !keptUnchecked && !IsProcessRunning(entry.process);
  });
}

void HandleAppLaunched(const ProcessSerialNumber& inPSN) {
  XLogProcess(kCategory, CFSTR("HandleAppLaunched %@"), inPSN);
  AddProcess(inPSN, true);
  FSRef bundle;
  bool backgroundOnly = false;
  LookUpProcess(kTakeListed, inPSN, &bundle, &backgroundOnly);
  CallReceivers(TheState().launchQuitReceivers,
                [&](HandleAppLaunchQuitReceiver* r) { r->HandleAppLaunched(inPSN, bundle, backgroundOnly); });
  Prune(false);
}

void HandleAppQuit(const ProcessSerialNumber& inPSN) {
  FSRef bundle;
  bool backgroundOnly = false;
  LookUpProcess(kTakeListed, inPSN, &bundle, &backgroundOnly);
  XLogFileURL(kCategory, CFSTR("HandleAppQuit %@"), bundle);
  CallReceivers(TheState().launchQuitReceivers,
                [&](HandleAppLaunchQuitReceiver* r) { r->HandleAppQuit(inPSN, bundle, backgroundOnly); });
  Prune(false);
}

void HandleFrontAppChanged(const ProcessSerialNumber& inPSN) {
  XLogProcess(kCategory, CFSTR("HandleFrontAppChanged now %@"), inPSN);
  AddProcess(inPSN, true);
  const ProcessSerialNumber previous = GetPreviousFrontProcess();
  XLogProcess(kCategory, CFSTR("HandleFrontAppChanged last %@"), previous);
  FSRef previousBundle;
  GetBundleOfProcess(kTakeListed, previous, &previousBundle);
  XLogFileURL(kCategory, CFSTR("HandleFrontAppChanged last fsref %@"), previousBundle);
  CallReceivers(TheState().frontReceivers,
                [&](HandleFrontAppChangedReceiver* r) { r->HandleFrontAppChanged(inPSN, previous); });
  Prune(false);
}

void HandleApplicationEvent(UInt32 inKind, OSStatus inParameterStatus, const ProcessSerialNumber& inPSN) {
  const int status = static_cast<int>(inParameterStatus);
  switch (inKind) {
    case kEventAppFrontSwitched:
      XLog(kCategory, CFSTR("kEventAppFrontSwitched kEventParamProcessID gives error %d"), status);
      if (status == noErr) HandleFrontAppChanged(inPSN);
      break;
    case kEventAppLaunched:
      XLog(kCategory, CFSTR("kEventAppLaunched kEventParamProcessID gives error %d"), status);
      if (status == noErr) HandleAppLaunched(inPSN);
      break;
    case kEventAppTerminated:
      XLog(kCategory, CFSTR("kEventAppTerminated kEventParamProcessID gives error %d"), status);
      if (status == noErr) HandleAppQuit(inPSN);
      break;
    default:
      break;
  }
}

void ResetForTesting() {
  State& state = TheState();
  delete state.handler;
  state.handler = nullptr;
  state.running.clear();
  state.launchQuitReceivers.Clear();
  state.frontReceivers.Clear();
  state.started = false;
  ResetRecentApplicationsForTesting();
}

}  // namespace XRunningApplicationsList
