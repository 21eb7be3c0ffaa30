// Error reports, reports of uncaught exceptions, process and file log lines, and a reader
// of hexadecimal text.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"
#include "Carbon/Files.h"
#include "Carbon/Processes.h"

class XException;

// The format's one "%@" receives "<process name> (PSN<high:low>)".
void XLogProcess(const char* code, CFStringRef format, const ProcessSerialNumber& psn);
// The format's one "%@" receives the file's URL.
void XLogFileURL(const char* code, CFStringRef format, const FSRef& file);

// Sounds the alert and logs "ERROR: <message>" under "always".
void XReportError(CFStringRef message);
void XReportError(const char* message);

// "WARNING: Uncaught Exception in <context>: <message>, <where>", always, with a console copy.
void XLogUncaughtException(const XException& e, CFStringRef context);
// The same for whatever exception is being handled, described as the call barrier describes
// it (XException, int, std::exception or anything else); call it only inside a catch block.
void XLogUncaughtCurrentException(CFStringRef context);

// Hexadecimal digits to a number; any other character, or text that is not ASCII, gives 0.
UInt32 HexStringToNumber(CFStringRef inString);
