#include "XCAF/XErrorHandler.h"

#include "CoreFoundation/OwnFolders.h"
#include "CoreFoundation/XdgBaseDirectories.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/CFPreferences.h"
#include "Carbon/Processes.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XLogLineText.h"

namespace {

// Read once, at the first category test of the run (main thread only, so no lock).
bool gDebugLevelRead = false;
char gDebugLevel[256] = "";

CFStringRef gLogFileName = nullptr;

// One write for the whole text, so concurrent writers never interleave within a line.
bool WriteText(int fd, const std::string& text) {
  ssize_t written;
  do {
    written = write(fd, text.data(), text.size());
  } while (written < 0 && errno == EINTR);
  return written == static_cast<ssize_t>(text.size());
}

void WriteToStandardError(std::string text) {
  text += '\n';
  WriteText(STDERR_FILENO, text);
}

void ReadDebugLevel() {
  gDebugLevel[0] = '\0';
  if (CFPropertyListRef value = CFPreferencesCopyAppValue(CFSTR("Debug"), kCFPreferencesCurrentApplication)) {
    // 255 bytes: at most 254 of text and the NUL; a longer value does not fit and counts as empty.
    if (CFGetTypeID(value) == CFStringGetTypeID() &&
        !CFStringGetCString(static_cast<CFStringRef>(value), gDebugLevel, 255, kCFStringEncodingUTF8))
      gDebugLevel[0] = '\0';
    CFRelease(value);
  }
  gDebugLevelRead = true;
  XLog("any", CFSTR("Debugging level set to '%s'"), gDebugLevel);
}

// $XDG_STATE_HOME/Quorvane; empty when there is no home to put it in.
std::string LogFolder() {
  const std::string state = qvcf::XdgStateHome();
  return state.empty() ? std::string() : state + "/Quorvane";
}

void WriteToConsole(const std::string& text);

// The log folder, made when missing; -1 when it cannot be used. Another user's folder is
// refused, and the console told once, since its owner could read or replace what we log.
int OpenLogFolder(const std::string& folder) {
  const qvcf::OwnFolder opened = qvcf::OpenOwnFolder(folder, true);
  if (opened.status == qvcf::OwnFolderStatus::kRefused && opened.firstRefusal) {
    CFContainer<CFStringRef> message(CFStringCreateWithFormat(
        kCFAllocatorDefault, nullptr, CFSTR("WARNING: %s; log lines go to the console"), opened.problem.c_str()));
    WriteToConsole(XLogLineText(message.Get()));
  }
  return opened.descriptor;
}

int OpenLogFile(const std::string& folder, const std::string& name) {
  const int folderDescriptor = OpenLogFolder(folder);
  if (folderDescriptor < 0) return -1;
  const int fd =
      openat(folderDescriptor, name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  close(folderDescriptor);
  return fd;
}

// The log file last written stays open: a line costs one check and one write. It is opened
// again when the line goes to another file or folder, or when the file was deleted meanwhile.
struct OpenLog {
  std::mutex mutex;
  std::string path;
  int fd = -1;
};

bool StillLinked(int fd) {
  struct stat status;
  return fstat(fd, &status) == 0 && status.st_nlink > 0;
}

bool AppendToFile(const std::string& fileName, const std::string& text) {
  const std::string folder = LogFolder();
  if (folder.empty()) return false;
  const std::string path = folder + "/" + fileName;
  // Never destroyed: lines logged while the program exits still find it.
  static OpenLog& sLog = *new OpenLog;
  const std::lock_guard lock(sLog.mutex);
  if (sLog.fd >= 0 && (sLog.path != path || !StillLinked(sLog.fd))) {
    close(sLog.fd);
    sLog.fd = -1;
  }
  if (sLog.fd < 0) {
    sLog.fd = OpenLogFile(folder, fileName);
    if (sLog.fd < 0) return false;
    sLog.path = path;
  }
  return WriteText(sLog.fd, text);
}

// Appends the text and a line feed to the named file of the log folder; what cannot be
// written there goes to standard error, and nothing reaches the caller.
void AppendLine(CFStringRef fileName, std::string text) {
  try {
    if (AppendToFile(UTF8StringOf(fileName), text + '\n')) return;
  } catch (...) {
    // Out of memory on the way: fall through to standard error with what there is.
  }
  WriteToStandardError(std::move(text));
}

// The console: standard error as "<process>: <message>", and the system log.
void WriteToConsole(const std::string& text) {
  ProcessSerialNumber psn = {0, kCurrentProcess};
  GetCurrentProcess(&psn);
  CFStringRef processName = CreateProcessNameString(&psn);
  static const std::string sSystemLogIdent = UTF8StringOf(processName);  // openlog keeps the pointer
  static const bool sSystemLogOpened = (openlog(sSystemLogIdent.c_str(), LOG_PID, LOG_USER), true);
  (void) sSystemLogOpened;

  WriteToStandardError(UTF8StringOf(processName) + ": " + text);
  syslog(LOG_NOTICE, "%s", text.c_str());
  CFRelease(processName);
}

void LogFormatted(bool alsoConsole, CFStringRef format, va_list arguments) {
  CFStringRef message = CFStringCreateWithFormatAndArguments(kCFAllocatorDefault, nullptr, format, arguments);
  if (!message) return;
  XLogLine(alsoConsole, message);
  CFRelease(message);
}

bool IsAlways(const char* code) { return std::strcmp(code, "always") == 0; }

void ReportAssertion(const char* inCondition, const char* inFile, int inLine, int inValue) {
  XLogError("always", CFSTR("Assertion Failed: %s, %s file: %s, line: %d, value: %d"), inCondition, "", inFile, inLine,
            inValue);
}

// From the start of the run, failed assertions of every module go to the program's log.
[[maybe_unused]] const bool kAssertionsLogged = (XSetAssertionReporter(ReportAssertion), true);

// The test comes first: a disabled category costs it and nothing more.
void LogIfEnabled(const char* code, CFStringRef format, va_list arguments) {
  if (XLogCategoryEnabled(code)) LogFormatted(IsAlways(code), format, arguments);
}

}  // namespace

bool XLogCategoryEnabled(const char* code) {
  if (!gDebugLevelRead) ReadDebugLevel();
  XAssert( strlen( code ) >= 3 && strlen( code ) < 100 );
  // Compared by length first: this test is all that a disabled category costs.
  const std::string_view name(code);
  if (name == "always" || name == "display" || name == "debug") return true;
  if (gDebugLevel[0] == '\0') return false;
  if (name == "any" || std::strcmp(gDebugLevel, "all") == 0) return true;
  return std::strstr(gDebugLevel, code) != nullptr;
}

void XLog(const char* code, CFStringRef format, ...) {
  va_list arguments;
  va_start(arguments, format);
  LogIfEnabled(code, format, arguments);
  va_end(arguments);
}

void XLogError(const char* code, CFStringRef format, ...) {
  va_list arguments;
  va_start(arguments, format);
  LogIfEnabled(code, format, arguments);
  va_end(arguments);
}

void XLogString(const char* code, CFStringRef message) {
  if (XLogCategoryEnabled(code)) XLogLine(IsAlways(code), message);
}

void XLogLineFormat(bool alsoConsole, CFStringRef format, ...) {
  va_list arguments;
  va_start(arguments, format);
  LogFormatted(alsoConsole, format, arguments);
  va_end(arguments);
}

void XLogLine(bool alsoConsole, CFStringRef message) {
  // Numeric fields only, in the C locale, whatever the user's locale says.
  static const locale_t sCLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  char stamp[100] = "";
  const time_t now = time(nullptr);
  struct tm local;
  if (localtime_r(&now, &local)) {
    if (sCLocale)
      strftime_l(stamp, sizeof stamp, "%F %T", &local, sCLocale);
    else
      strftime(stamp, sizeof stamp, "%F %T", &local);
  }

  const std::string text = XLogLineText(message);
  AppendLine(XGetLogFileName(), std::string(stamp) + " " + text);
  if (alsoConsole) WriteToConsole(text);
}

void XAppendToLogFile(CFStringRef fileName, CFStringRef line) { AppendLine(fileName, XLogLineText(line)); }

void XSetLogFileName(CFStringRef fileName) {
  if (!fileName) return;
  CFRetain(fileName);
  if (gLogFileName) CFRelease(gLogFileName);
  gLogFileName = fileName;
}

CFStringRef XGetLogFileName() { return gLogFileName ? gLogFileName : CFSTR("Engine.log"); }

void XLogResetDebugLevelForTesting() {
  gDebugLevelRead = false;
  gDebugLevel[0] = '\0';
}
