// Process serial numbers with the Process Manager call shapes.
#pragma once

#include "CFBase.h"

struct ProcessSerialNumber {
  UInt32 highLongOfPSN;
  UInt32 lowLongOfPSN;
};

// {0, 0} no process, {0, 1} the system process, {0, 2} the current process.
enum : UInt32 { kNoProcess = 0, kSystemProcess = 1, kCurrentProcess = 2 };
enum : OSErr { procNotFound = -600 };

OSErr GetCurrentProcess(ProcessSerialNumber* PSN);
// The display name of a process: the current one is named from its bundle or executable.
OSStatus CopyProcessName(const ProcessSerialNumber* psn, CFStringRef* name);
