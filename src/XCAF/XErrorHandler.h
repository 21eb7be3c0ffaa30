// The log: every line names a category, which the preference "Debug" (read once per run)
// lets through or suppresses. Lines go to the program's log file; "always" lines also go to
// standard error and the system log.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"

// Formats and writes the message when the category is enabled; nothing is formatted otherwise.
void XLog(const char* code, CFStringRef format, ...);
// The entry point of error reports and assertions; behaves as XLog.
void XLogError(const char* code, CFStringRef format, ...);
// As XLog, with the message written unchanged.
void XLogString(const char* code, CFStringRef message);
// Formats and writes without a category test.
void XLogLineFormat(bool alsoConsole, CFStringRef format, ...);

bool XLogCategoryEnabled(const char* code);
// Writes "<local time> <message>" to the log file, and the message to the console when asked;
// the message as XLogLineText gives it, so that it stays one line.
void XLogLine(bool alsoConsole, CFStringRef message);
// Appends the line (as XLogLineText gives it) and a line feed to the named file in the log
// folder; never fails to the caller (the line goes to standard error when the file cannot be
// written).
void XAppendToLogFile(CFStringRef fileName, CFStringRef line);

// Which file of the log folder XLogLine writes: "Engine.log" unless the program's main says
// otherwise before its first line.
void XSetLogFileName(CFStringRef fileName);
CFStringRef XGetLogFileName();

// Test hook: forgets the "Debug" value so that the next category test reads it again.
void XLogResetDebugLevelForTesting();
