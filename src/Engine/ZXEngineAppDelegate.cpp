#include "Engine/ZXEngineAppDelegate.h"

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>

#include "Actions/APause.h"
#include "Actions/HActionList.h"
#include "Actions/HExecuteActionListManager.h"
#include "Actions/TimeSavedHolder.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XClipboardHistory.h"
#include "CoreFoundation/CFBundle.h"
#include "CoreFoundation/CFPropertyList.h"
#include "CoreFoundation/CFURL.h"
#include "CoreFoundation/CallBarrier.h"
#include "Defines/ZXPreferenceKeys.h"
#include "Engine/HandleFrontAppChangedReceiverBridge.h"
#include "Engine/ZXAppDetails.h"
#include "Engine/ZXEngineScripting.h"
#include "Macros/MMacroDomain.h"
#include "HTTPServer/ZXWebServer.h"
#include "Notifications/DesktopNotifications.h"
#include "ApplicationLauncher/ALOpenLauncher.h"
#include "ProgramSwitcher/PSOpenSwitchers.h"
#include "WindowSwitcher/WSOpenSwitchers.h"
#include "ProgramSwitcher/PrimeApplicationIconCache.h"
#include "Recording/ZXRecording.h"
#include "StatusItem/StatusItemController.h"
#include "SystemServices/EngineService.h"
#include "Triggers/TTimeTriggerManager.h"
#include "Triggers/TTriggerManagerDomain.h"
#include "Utility/SystemPowerWatcher.h"
#include "XCAF/XApplicationIdentifier.h"
#include "XCAF/XCoreFoundation.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XException.h"
#include "XCAF/XNotificationCenter.h"
#include "XCAF/XRunningApplicationsList.h"
#include "XCAF/ZXPreferences.h"
#include "ZUVC/XZUVC.h"

namespace {

// How long a new engine waits for the running one to quit and give up the bus name.
constexpr int kOtherEngineQuitWaitMs = 5000;

void PostNow(CFStringRef inName) { XNotificationCenter::PostNotification(inName, NULL, true); }

void NotifyDesktop(CFStringRef inFormat) {
  CFContainer<CFStringRef> description(CFStringCreateWithFormat(NULL, NULL, inFormat, CFSTR("Quorvane Engine")));
  GrowlApplicationBridge::NotifyWithTitle(CFSTR("Quorvane Engine"), description.Get(), CFSTR("Information"), 0, false);
}

}  // namespace

void HandleSIGPIPE(int) {
  static const char kLine[] = "***SIGPIPE***\n";
  const int savedErrno = errno;
  [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, kLine, sizeof kLine - 1);
  errno = savedErrno;
}

ZXEngineAppDelegate::ZXEngineAppDelegate(bool inIsLoginItem) : i_isLoginItem(inIsLoginItem) {
  TTimeTriggerManager::SetLaunchedAsLoginItem(inIsLoginItem);
}

ZXEngineAppDelegate::~ZXEngineAppDelegate() {
  GrowlApplicationBridge::SetGrowlDelegate(nullptr);
  RemoveNSNotificationObserver(this);
  delete mFrontAppChangedReceiver;
}

bool ZXEngineAppDelegate::applicationDidFinishLaunching() {
  // 1
  struct sigaction action = {};
  action.sa_handler = HandleSIGPIPE;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGPIPE, &action, nullptr);
  // 2
  PostNow(CFSTR("ZX_StopAllRecording"));
  // 3
  XLog("display", CFSTR("Engine Starting %@"),
       CFBundleGetValueForInfoDictionaryKey(CFBundleGetMainBundle(), CFSTR("CFBundleShortVersionString")));
  // 4
  SetEngineApplicationDetails(ComputeApplicationDetails());
  // 5
  XClipboardHistory::StartWatching();
  // 6
  StartZUVC();
  // 7
  XRunningApplicationsList::Start();
  // 8
  mFrontAppChangedReceiver = new HandleFrontAppChangedReceiverBridge(
      [this](const ProcessSerialNumber& inNewFront, const ProcessSerialNumber& inPreviousFront) {
        handleFrontAppChangedTo(inNewFront, inPreviousFront);
      });
  // 9
  mMacroDomain = new MMacroDomain();
  // 10
  GrowlApplicationBridge::SetGrowlDelegate(this);
  // 11
  CreateRecordingObserver();
  CreateStopRecordingObserver();
  // 12
  StartSystemPowerWatcher();
  // 13
  TTriggerManagerDomain::CreateManagers();
  // 14
  ShowStatusItemAtLaunch();
  // 15
  const struct {
    const char* name;
    void (ZXEngineAppDelegate::*handler)(CFDictionaryRef);
  } observed[] = {
      {"ZX_LoadMacros", &ZXEngineAppDelegate::notificationsLoadMacroFiles},
      {"ZX_QuitEngine", &ZXEngineAppDelegate::notificationsQuitEngine},
      {"ZX_WebServerSettingsChanged", &ZXEngineAppDelegate::notificationsWebServerSettingsChanged},
      {"ZX_DoExecuteActions", &ZXEngineAppDelegate::notificationsDoExecuteActions},
      {"ZX_ShowStatusMenuChanged", &ZXEngineAppDelegate::notificationsShowStatusMenuChanged},
  };
  for (const auto& entry : observed) {
    CFContainer<CFStringRef> name(CFStringCreateWithCString(NULL, entry.name, kCFStringEncodingUTF8));
    AddNSNotificationObserver(
        this, [this, handler = entry.handler](CFStringRef, CFDictionaryRef inUserInfo) { (this->*handler)(inUserInfo); },
        name.Get());
  }
  // 16. The running engine's hot keys are free once it has quit, so this engine waits for
  // that here, before step 17 grabs its own; when it does not quit, this one grabs nothing.
  if (!KillOtherEngines()) return false;
  // 17
  LoadMacroFiles();
  // 18
  PrimeApplicationIconCache();
  // 19
  PostNow(CFSTR("ZX_WebServerSettingsChanged"));
  PostNow(CFSTR("ZX_StopAllRecording"));
  PostNow(CFSTR("ZX_PerformLaunchActions"));
  // The program switcher's panel is made now and kept hidden, so that the first Command-Tab
  // only fills and shows it.
  PSPrepareProgramSwitcher();
  WSPrepareWindowSwitcher();
  // So is the application launcher's, with its applications and icons kept ready.
  ALPrepareApplicationLauncher();
  // 20
  NotifyDesktop(CFSTR("%@ Starting"));
  XLog("display", CFSTR("Engine Started"));
  return true;
}

CFDictionaryRef CopyRegistrationTicketAt(CFURLRef inURL) {
  CFDataRef data = NULL;
  if (!inURL || !CFURLCreateDataAndPropertiesFromResource(NULL, inURL, &data, NULL, NULL, NULL) || !data) {
    XLog("always", CFSTR("The desktop-notification ticket is missing"));
    return NULL;
  }
  CFPropertyListRef ticket = CFPropertyListCreateFromXMLData(NULL, data, kCFPropertyListImmutable, NULL);
  CFRelease(data);
  if (ticket && CFGetTypeID(ticket) == CFDictionaryGetTypeID()) return static_cast<CFDictionaryRef>(ticket);
  XLog("always", CFSTR("The desktop-notification ticket is not a property-list dictionary"));
  if (ticket) CFRelease(ticket);
  return NULL;
}

CFDictionaryRef ZXEngineAppDelegate::CopyRegistrationDictionaryForGrowl() const {
  CFContainer<CFURLRef> url(
      CFBundleCopyResourceURL(CFBundleGetMainBundle(), CFSTR("Growl Registration Ticket.growlRegDict"), NULL, NULL));
  return CopyRegistrationTicketAt(url.Get());
}

void ZXEngineAppDelegate::ShowStatusItemAtLaunch() {
  if (!ZXPreferences::GetBool(kPref_AlwayShowStatusItem, kDefault_AlwayShowStatusItem)) return;
  CreateStatusItemController();
  // The run keeps a copy of the pause.
  APause pause;
  pause.SetSeconds(kLaunchPauseSeconds);
  new HExecuteActionListManager(pause, NULL);
}

void ZXEngineAppDelegate::applicationWillTerminate() {
  // 1
  NotifyDesktop(CFSTR("%@ Quiting"));
  // 2
  delete mFrontAppChangedReceiver;
  mFrontAppChangedReceiver = nullptr;
  // An open switcher closes with nothing committed while the running list and the keyboard
  // grab it holds are still there.
  PSReleaseProgramSwitchers();
  WSReleaseWindowSwitchers();
  ALReleaseApplicationLauncher();
  // 3
  DestroyStatusItemController();
  // 4
  StopSystemPowerWatcher();
  // 5
  StopRecorderDomain();
  DeleteRecordingObserver();
  // 6
  PostNow(CFSTR("ZX_StopAllRecording"));
  // 7
  XRunningApplicationsList::Stop();
  // 8
  RemoveNSNotificationObserver(this);
  // 9
  StopWebServer();
  // 10
  TimeSavedHolder::SaveNow();
  // 11
  XClipboardHistory::StopWatching();
  // 12
  XLog("display", CFSTR("Engine Quitting"));
  // 13
  delete mMacroDomain;
  mMacroDomain = nullptr;
}

void ZXEngineAppDelegate::RequestTermination() {
  if (mTerminationRequested) return;
  mTerminationRequested = true;
  // From the loop, so that whoever asked (a bus reply, a notification) has finished first.
  QTimer::singleShot(0, this, [this] {
    qvcf::SafeCall("applicationWillTerminate", [this] { applicationWillTerminate(); });
    QCoreApplication::exit(0);
  });
}

void ZXEngineAppDelegate::handleFrontAppChangedTo(const ProcessSerialNumber& inNewFront, const ProcessSerialNumber&) {
  if (!ZXPreferences::GetBool(kPref_HideOthersAlways, kDefault_HideOthersAlways)) return;
  XApplicationIdentifier front(inNewFront);
  front.HideOthers(true);
}

void ZXEngineAppDelegate::notificationsLoadMacroFiles(CFDictionaryRef) { LoadMacroFiles(); }

void ZXEngineAppDelegate::notificationsQuitEngine(CFDictionaryRef) {
  XLog("Quit", CFSTR("Received kQuitEngine notification event"));
  RequestTermination();
}

void ZXEngineAppDelegate::notificationsWebServerSettingsChanged(CFDictionaryRef) {
  const bool enabled = ZXPreferences::GetBool(kPref_WebServerEnabled, kDefault_WebServerEnabled);
  int port = kDefault_WebServerHTTPPort;
  ZXPreferences::GetInt(kPref_WebServerHTTPPort, &port, kDefault_WebServerHTTPPort);
  StopWebServer();
  // The HTTPS port is the next one, so both must lie in 1024 to 65535.
  if (enabled && 1024 <= port && port <= 65533) StartWebServer(UInt16(port), UInt16(port + 1));
}

void ZXEngineAppDelegate::notificationsDoExecuteActions(CFDictionaryRef inUserInfo) {
  try {
    CFTypeRef actions = inUserInfo && CFGetTypeID(inUserInfo) == CFDictionaryGetTypeID()
                            ? CFDictionaryGetValue(inUserInfo, CFSTR("Actions"))
                            : NULL;
    if (!actions || CFGetTypeID(actions) != CFArrayGetTypeID()) {
      XAssert(false);
      return;
    }
    HActionList list(static_cast<CFArrayRef>(actions));
    new HExecuteActionListManager(list, NULL);
  } catch (...) {
    XAssert(false);
  }
}

void ZXEngineAppDelegate::notificationsShowStatusMenuChanged(CFDictionaryRef) {
  if (ZXPreferences::GetBool(kPref_AlwayShowStatusItem, kDefault_AlwayShowStatusItem))
    CreateStatusItemController();
  else
    DestroyStatusItemController();
}

bool ZXEngineAppDelegate::KillOtherEngines() {
  XLog("engine", CFSTR("KillOtherEngines"));
  if (!mRequests) {
    const ZXAppDetails& details = GetEngineApplicationDetails();
    mRequests = std::make_unique<ZXEngineScripting>([this] { RequestTermination(); },
                                                    std::vector<UInt8>(details.bytes.begin(), details.bytes.end()));
  }
  const qvservices::EngineNameClaim claim = qvservices::ClaimEngineName(*mRequests, kOtherEngineQuitWaitMs);
  if (claim == qvservices::EngineNameClaim::Claimed) return true;
  if (claim == qvservices::EngineNameClaim::NoBus) {
    // Without a session bus no other engine can be found, and nobody can reach this one.
    XLog("always", CFSTR("Engine has no session bus: other engines cannot be asked to quit"));
    return true;
  }
  XLog("always", CFSTR("Engine cannot start: %s (waited %d ms for it to quit); this engine ends without taking any hot key"),
       qvservices::EngineNameClaimText(claim), kOtherEngineQuitWaitMs);
  return false;
}

void ZXEngineAppDelegate::LoadMacroFiles() {
  DeleteAllRecorders();
  if (!mMacroDomain) return;
  RebuildMacroDomain();
  mMacroDomain->ResyncAllGroups();
  mMacroDomain->AdjustMacrosForApp(XApplicationIdentifier(XRunningApplicationsList::GetFrontProcess()));
}
