#include "XCAF/XCoreFoundation.h"

#include <QApplication>
#include <QGuiApplication>
#include <cstring>

#include "CoreFoundation/CFURL.h"
#include "CoreFoundation/CallBarrier.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XException.h"

namespace {

bool IsAlways(const char* code) { return strcmp(code, "always") == 0; }

// The display's bell. Without a display (no GUI application, or the offscreen and minimal
// platforms of tests and servers) there is nothing to ring.
void PlayAlertSound() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return;
  QApplication::beep();
}

void LogWithArgument(const char* code, CFStringRef format, CFStringRef argument) {
  CFStringRef message = CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, format, argument);
  XLogLine(IsAlways(code), message);
  CFRelease(message);
}

}  // namespace

void XLogProcess(const char* code, CFStringRef format, const ProcessSerialNumber& psn) {
  if (!XLogCategoryEnabled(code)) return;
  CFStringRef name = nullptr;
  if (CopyProcessName(&psn, &name) != noErr || !name) {
    if (name) CFRelease(name);
    name = static_cast<CFStringRef>(CFRetain(CFSTR("Unknown")));
  }
  CFStringRef process = CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%@ (PSN<%ld:%ld>)"), name,
                                                 static_cast<long>(psn.highLongOfPSN),
                                                 static_cast<long>(psn.lowLongOfPSN));
  LogWithArgument(code, format, process);
  CFRelease(process);
  CFRelease(name);
}

void XLogFileURL(const char* code, CFStringRef format, const FSRef& file) {
  if (!XLogCategoryEnabled(code)) return;
  CFURLRef url = CFURLCreateFromFSRef(kCFAllocatorDefault, &file);
  LogWithArgument(code, format, url ? CFURLGetString(url) : CFSTR("Unknown"));
  if (url) CFRelease(url);
}

void XReportError(CFStringRef message) {
  PlayAlertSound();
  XLogError("always", CFSTR("ERROR: %@"), message);
}

void XReportError(const char* message) {
  PlayAlertSound();
  XLogError("always", CFSTR("ERROR: %s"), message);
}

void XLogUncaughtException(const XException& e, CFStringRef context) {
  XLogLineFormat(true, CFSTR("WARNING: Uncaught Exception in %@: %s"), context, e.what());
}

void XLogUncaughtCurrentException(CFStringRef context) {
  XLogLineFormat(true, CFSTR("WARNING: Uncaught Exception in %@: %s"), context,
                 qvcf::DescribeCurrentException().c_str());
}

UInt32 HexStringToNumber(CFStringRef inString) {
  XConsoleAssert( inString != nil );
  if (!inString) return 0;
  // Read character by character, so that text of any length keeps its last eight digits.
  UInt32 result = 0;
  const CFIndex length = CFStringGetLength(inString);
  for (CFIndex i = 0; i < length; ++i) {
    const UniChar c = CFStringGetCharacterAtIndex(inString, i);
    UInt32 digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<UInt32>(c - '0');
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<UInt32>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<UInt32>(c - 'a' + 10);
    else
      return 0;
    result = result * 16 + digit;  // digits beyond the eighth push the first ones out
  }
  return result;
}
