// The Process Manager's call shapes on the desktop layer. A process is its pid and start time;
// each one gets a serial number of its own the first time it is seen, never given to another.
// {0, 0}, {0, 1} and {0, 2} keep their meanings: no process, the system, the current process.
//
// The running processes are those the desktop lists (programs with windows, most recently
// active first, background-only ones last) and this process itself. A process exists while
// the desktop says it is alive; this process always exists.
#pragma once

#include <sys/types.h>

#include <functional>

#include "CoreFoundation/CFBase.h"
#include "Carbon/Files.h"

struct ProcessSerialNumber {
  UInt32 highLongOfPSN;
  UInt32 lowLongOfPSN;
};

enum : UInt32 { kNoProcess = 0, kSystemProcess = 1, kCurrentProcess = 2 };
enum : OSErr { procNotFound = -600 };

// processMode bits.
enum : UInt32 { modeOnlyBackground = 0x00000400 };

typedef unsigned char Str255[256];
typedef unsigned char* StringPtr;

struct ProcessInfoRec {
  UInt32 processInfoLength;
  StringPtr processName;  // a Pascal string of the name (UTF-8) when not NULL
  ProcessSerialNumber processNumber;
  UInt32 processType;       // 'APPL'
  OSType processSignature;  // 0: programs here have no creator code
  UInt32 processMode;
  void* processLocation;
  UInt32 processSize;
  UInt32 processFreeMem;
  ProcessSerialNumber processLauncher;
  UInt32 processLaunchDate;
  UInt32 processActiveTime;
  FSRef* processAppRef;  // the bundle location when not NULL
};

// The current process's own serial number ({0, kCurrentProcess} while there is no desktop).
OSErr GetCurrentProcess(ProcessSerialNumber* PSN);
// The application of the active window; procNotFound when the desktop has none.
OSErr GetFrontProcess(ProcessSerialNumber* PSN);
// Asks the window manager to activate the process's front-most window, raising its other
// windows first unless kSetFrontProcessFrontWindowOnly. The answer comes later, as an
// application event; noErr says only that the request was made.
enum : OptionBits { kSetFrontProcessFrontWindowOnly = 1 };
OSErr SetFrontProcess(const ProcessSerialNumber* PSN);
OSErr SetFrontProcessWithOptions(const ProcessSerialNumber* inProcess, OptionBits inOptions);
// The same, and inDone(true) from the event loop once the window manager has made it active, or
// inDone(false) when it did not in time. An error return means inDone is never called.
OSErr SetFrontProcessWithOptionsThen(const ProcessSerialNumber* inProcess, OptionBits inOptions,
                                     std::function<void(bool inActive)> inDone);
// From {0, kNoProcess}: the first running process; procNotFound and {0, 0} after the last.
OSErr GetNextProcess(ProcessSerialNumber* PSN);
// procNotFound once the process has ended.
OSErr GetProcessInformation(const ProcessSerialNumber* PSN, ProcessInfoRec* info);
// Keys: "pid", "CFBundleName", "CFBundleExecutable" (the program's path), "LSBackgroundOnly",
// and for a program that a .desktop entry describes "CFBundleIdentifier" (its desktop-file id)
// and "BundlePath" (the entry's path). NULL once the process has ended. The caller releases it.
enum : UInt32 { kProcessDictionaryIncludeAllInformationMask = 0xFFFFFFFF };
CFDictionaryRef ProcessInformationCopyDictionary(const ProcessSerialNumber* PSN, UInt32 infoToReturn);
// The application file: the program's .desktop entry, else its executable.
OSStatus GetProcessBundleLocation(const ProcessSerialNumber* psn, FSRef* location);
OSStatus GetProcessPID(const ProcessSerialNumber* psn, pid_t* pid);
OSStatus GetProcessForPID(pid_t pid, ProcessSerialNumber* psn);
// The entry's Name, else the window class, else the program's name; the caller releases it.
OSStatus CopyProcessName(const ProcessSerialNumber* psn, CFStringRef* name);
OSErr SameProcess(const ProcessSerialNumber* PSN1, const ProcessSerialNumber* PSN2, Boolean* result);
// Hiding iconifies every window of the process, showing restores them.
OSErr ShowHideProcess(const ProcessSerialNumber* psn, Boolean visible);
// False when the process has windows and every one is iconified, or when it has ended.
Boolean IsProcessVisible(const ProcessSerialNumber* psn);
// SIGKILL, to that very process only.
OSErr KillProcess(const ProcessSerialNumber* inProcess);

// What the quit Apple event asks of a process here: every window is asked to close
// (_NET_CLOSE_WINDOW) and the process gets SIGTERM once they have gone; a process without
// windows gets SIGTERM at once. Does not wait.
OSStatus RequestProcessQuit(const ProcessSerialNumber* inProcess);
