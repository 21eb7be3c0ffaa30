// One application, named so that it can be stored, compared, found on disk and among the
// running processes, and acted on. Here an application is a .desktop entry: its desktop-file
// id is the bundle identifier and its path the application file; a program without an entry
// is its executable. Creator codes and file types stay 0 unless a stored form brings them.
//
// Dictionary form: "Name" (string), "BundleIdentifier" (string), "Creator" and "FileType"
// (numbers, always written), and "Alias" (data) with "NewFile" (the POSIX path) while the
// application file is found.
#pragma once

#include <sys/types.h>

#include <QIcon>

#include "CoreFoundation/CFBase.h"
#include "Carbon/Files.h"
#include "Carbon/Processes.h"
#include "XCAF/XAlias.h"
#include "XCAF/XIcon.h"

class XApplicationIdentifier {
 public:
  XApplicationIdentifier();
  // Throws XException (-123) when the value is not a dictionary.
  explicit XApplicationIdentifier(CFDictionaryRef inDictionary);
  explicit XApplicationIdentifier(const FSRef& inRef);
  // A file URL or a POSIX path; uninitialised when it names no file.
  explicit XApplicationIdentifier(CFURLRef inFile);
  explicit XApplicationIdentifier(CFStringRef inPath);
  // The process's application; inFallback stands for its bundle when the process has gone.
  explicit XApplicationIdentifier(const ProcessSerialNumber& inPSN, const FSRef* inFallback = NULL);
  XApplicationIdentifier(const XApplicationIdentifier& inOther);
  XApplicationIdentifier& operator=(const XApplicationIdentifier& inOther);
  virtual ~XApplicationIdentifier();

  void SetFromDictionary(CFDictionaryRef inDictionary);
  // A new dictionary the caller releases.
  CFMutableDictionaryRef CreateDictionary() const;
  OSStatus SetFromFSRef(const FSRef& inRef);
  OSStatus SetFromPSN(const ProcessSerialNumber& inPSN, const FSRef* inFallback);
  void Clear();

  static XApplicationIdentifier GetCurrentApplication();
  // The running Finder (creator 'MACS'); this process's application when there is none.
  static XApplicationIdentifier GetFinder();
  // Case-insensitive, localised, with forced ordering: different names are never equal.
  static CFComparisonResult CompareByName(const XApplicationIdentifier* inA, const XApplicationIdentifier* inB);

  bool IsInitialized() const { return mIsInitialized; }
  UInt32 GetAppCreator() const { return mAppCreator; }
  // "" when there is none; the caller releases it.
  CFStringRef CopyName() const;
  // The location's file, else the installed application of the bundle identifier (and the
  // location then points at it).
  OSStatus GetFSRef(FSRef* outRef) const;
  // Released at the next return to the event loop; NULL when the file is not found.
  CFURLRef GetURL() const;
  CFStringRef GetPath() const;
  XIcon GetIcon();
  // The file's icon, kept for every identifier of that path; the generic application icon
  // without one. Never null.
  QIcon GetIconImage() const;

  // A cached process is given without checks when inNoRunCheck, and then without the
  // background-only test too.
  bool GetPSN(ProcessSerialNumber* outPSN, bool inRejectBackgroundOnly = false, bool inNoRunCheck = false);
  bool GetPID(pid_t* outPID, bool inRejectBackgroundOnly = false, bool inNoRunCheck = false);
  bool IsRunning();
  bool IsApplicationOfProcess(const ProcessSerialNumber& inPSN) const;

  bool operator==(const XApplicationIdentifier& inOther) const;
  bool operator!=(const XApplicationIdentifier& inOther) const { return !(*this == inOther); }
  bool operator<(const XApplicationIdentifier& inOther) const;

  // Brings it to the front when running, else opens its file.
  void Switch();
  void Hide();
  // Not running: noErr and nothing else.
  OSStatus Quit(bool inRelaunch);
  // Ends a foreground process at once; a background-only one is only asked to quit.
  void ForceQuit(bool inRelaunch);
  // Opens the application again once that process has ended, if it ends within 10 seconds.
  void ScheduleRelaunch(const ProcessSerialNumber& inPSN);
  // Hides every other running application, leaving the excluded ones alone when asked.
  void HideOthers(bool inUseExclusions);
  void SwitchAndHideOthers(bool inUseExclusions);
  // Hiding the others is the program switcher's: its list of the running applications marks
  // and commits the change. The switcher lives above this module and makes itself known here;
  // until it has, hiding the others does nothing.
  class OthersHider {
   public:
    // Every listed application but inKeep is hidden; with inSwitch, inKeep is switched to
    // between the marking and the commit.
    virtual void HideOthers(XApplicationIdentifier& inKeep, bool inUseExclusions, bool inSwitch) = 0;

   protected:
    ~OthersHider() = default;
  };
  // NULL takes it away again.
  static void SetOthersHider(OthersHider* inHider);
  // The file manager shows the application file selected in its folder, or its properties.
  void RevealInFinder();
  void GetInfoInFinder();

 private:
  void CopyFrom(const XApplicationIdentifier& inOther);
  void HideOthers(bool inUseExclusions, bool inSwitch);

  CFStringRef mBundleIdentifier;
  UInt32 mAppCreator;
  UInt32 mAppFileType;
  mutable XAlias mAlias;  // finding the file re-points it and refreshes its cache
  XIcon* mpIcon;
  ProcessSerialNumber mPSN;
  UInt8 mIsPSNInitialized;
  CFStringRef mName;
  UInt8 mIsInitialized;
};

// Whether this system can force a process to end at once (SIGKILL): it always can.
bool HasRunningApplicationClass();
