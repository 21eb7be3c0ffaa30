// The engine program's application delegate: the start-up and shutdown orders, the distributed
// notifications the engine obeys, the front-application hook that hides other applications,
// the replacement of a running engine and the reloading of the macros.
#pragma once

#include <QObject>
#include <memory>

#include "Carbon/Processes.h"
#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFURL.h"
#include "Notifications/DesktopNotifications.h"

class HandleFrontAppChangedReceiverBridge;
class MMacroDomain;
class ZXEngineScripting;

class ZXEngineAppDelegate : public QObject, public GrowlDelegate {
 public:
  // inIsLoginItem: the session started the engine at login (its autostart entry says so).
  explicit ZXEngineAppDelegate(bool inIsLoginItem);
  ~ZXEngineAppDelegate() override;

  // Runs before the main loop starts. False when another engine kept running: this one then
  // holds no hot key and the program ends with a failure.
  bool applicationDidFinishLaunching();
  void applicationWillTerminate();
  // Every way of quitting (the quit notification, the bus's Quit, SIGTERM, SIGINT) comes here:
  // the shutdown runs once, from the main loop, and then the loop ends with status 0. A
  // request while shutting down changes nothing.
  void RequestTermination();
  bool isLoginItem() const { return i_isLoginItem; }

  void handleFrontAppChangedTo(const ProcessSerialNumber& inNewFront, const ProcessSerialNumber& inPreviousFront);

  void notificationsLoadMacroFiles(CFDictionaryRef inUserInfo);
  void notificationsQuitEngine(CFDictionaryRef inUserInfo);
  void notificationsWebServerSettingsChanged(CFDictionaryRef inUserInfo);
  void notificationsDoExecuteActions(CFDictionaryRef inUserInfo);
  void notificationsShowStatusMenuChanged(CFDictionaryRef inUserInfo);

  // When the status item is wanted, creates it and starts a run of one pause of
  // kLaunchPauseSeconds, so that the new item shows a macro executing for its first seconds.
  void ShowStatusItemAtLaunch();
  static constexpr double kLaunchPauseSeconds = 3.9;

  // Makes this engine the user's only one; false when the running one did not quit in time.
  bool KillOtherEngines();
  void LoadMacroFiles();

  // The bundle's "Growl Registration Ticket.growlRegDict"; NULL when it cannot be read.
  CFDictionaryRef CopyRegistrationDictionaryForGrowl() const override;
  CFStringRef ApplicationNameForGrowl() const override { return CFSTR("Quorvane"); }

 private:
  MMacroDomain* mMacroDomain = nullptr;
  HandleFrontAppChangedReceiverBridge* mFrontAppChangedReceiver = nullptr;
  bool i_isLoginItem;
  bool mTerminationRequested = false;
  std::unique_ptr<ZXEngineScripting> mRequests;
};

// The desktop-notification ticket in the property-list file at inURL, a new dictionary; NULL
// (and a log line) when it cannot be read or is no dictionary.
CFDictionaryRef CopyRegistrationTicketAt(CFURLRef inURL);

// Writes "***SIGPIPE***" to standard output; the process carries on.
void HandleSIGPIPE(int inSignal);
