#include "XCAF/ZXPreferences.h"

#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

#include "CoreFoundation/CFPreferences.h"
#include "CoreFoundation/CoreFoundation.h"
#include "Carbon/Folders.h"
#include "CoreFoundation/OwnFolders.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XException.h"
#include "XCAF/XFileSpec.h"

// Pointer arguments are checked on the console, in the form of XConsoleAssert, and named as the
// source writes them ("outValue != NULL", where XConsoleAssert would print NULL expanded).
#define ZXConsoleCheckPointer(pointer, text) \
  do { \
    if (!(pointer)) std::printf("%s:%u: failed assertion `%s'\n", __FILE__, static_cast<unsigned>(__LINE__), text); \
  } while (0)

namespace {

void LogPreferenceProblem(CFStringRef inMessage) { XLog("always", CFSTR("WARNING: Preferences: %@"), inMessage); }

// From the start of the run, problems with the preference files go to the program's log.
[[maybe_unused]] const bool kPreferenceProblemsLogged = (QVPreferencesSetProblemReporter(LogPreferenceProblem), true);

std::string Text(CFStringRef inString) { return MCString(inString, kCFStringEncodingUTF8).GetCString(); }

// A stored value its reader cannot use reads as missing; it is logged once per setting and run.
void LogUnusableValue(const PrefID& inPref, const char* inWanted) {
  static std::mutex reportedMutex;
  static std::set<std::string> reported;
  {
    std::lock_guard<std::mutex> lock(reportedMutex);
    if (!reported.insert(Text(inPref.app) + "\n" + Text(inPref.key)).second) return;
  }
  XLog("always", CFSTR("WARNING: Preference %@ of %@ is not %s; the default is used"), inPref.key, inPref.app,
       inWanted);
}

CFPropertyListRef CopyCurrentValue(const PrefID& inPref) {
  CFPreferencesAppSynchronize(inPref.app);
  return CFPreferencesCopyAppValue(inPref.key, inPref.app);
}

// The stored value when it has the type; NULL when it is missing or has another type.
CFTypeRef CopyValueOfType(const PrefID& inPref, CFTypeID inType, const char* inWanted) {
  CFTypeRef value = CopyCurrentValue(inPref);
  if (value && CFGetTypeID(value) != inType) {
    LogUnusableValue(inPref, inWanted);
    CFRelease(value);
    value = NULL;
  }
  return value;
}

bool Store(const PrefID& inPref, CFPropertyListRef inValue) {
  CFPreferencesSetAppValue(inPref.key, inValue, inPref.app);
  return CFPreferencesAppSynchronize(inPref.app);
}

bool StoreNumber(const PrefID& inPref, CFNumberType inType, const void* inValue) {
  CFContainer<CFNumberRef> number(CFNumberCreate(kCFAllocatorDefault, inType, inValue));
  return Store(inPref, number.Get());
}

int HexDigitValue(char inDigit) {
  if (inDigit >= '0' && inDigit <= '9') return inDigit - '0';
  if (inDigit >= 'a' && inDigit <= 'f') return inDigit - 'a' + 10;
  if (inDigit >= 'A' && inDigit <= 'F') return inDigit - 'A' + 10;
  return -1;
}

// Three digits, each standing for itself repeated (f is ff), or three pairs of digits.
bool ParseColor(const std::string& inText, PrefColor& outColor) {
  if (inText.size() != 3 && inText.size() != 6) return false;
  for (char c : inText) {
    if (HexDigitValue(c) < 0) return false;
  }
  const unsigned long value = std::strtoul(inText.c_str(), NULL, 16);
  if (inText.size() == 3) {
    outColor = {UInt16(((value >> 8) & 0xF) * 17), UInt16(((value >> 4) & 0xF) * 17), UInt16((value & 0xF) * 17)};
  } else {
    outColor = {UInt16((value >> 16) & 0xFF), UInt16((value >> 8) & 0xFF), UInt16(value & 0xFF)};
  }
  return true;
}

// The files of another user's folder are not the user's to read or write: it is refused, and
// logged once (the preferences store may have logged it already).
void CheckProductFolder(const XFileSpec& inFolder) {
  CFCS path(inFolder.CopyPOSIXPath());
  const qvcf::OwnFolder folder = qvcf::OpenOwnFolder(Text(path.Get()), false);
  if (folder.status == qvcf::OwnFolderStatus::kOpen) {
    close(folder.descriptor);
    return;
  }
  CFCS problem(CFStringCreateWithCString(kCFAllocatorDefault, folder.problem.c_str(), kCFStringEncodingUTF8));
  if (folder.firstRefusal) LogPreferenceProblem(problem.Get());
  XThrow(problem.Get(), kXExceptionFailedCheck);
}

// The product's folder in the user's Preferences folder, made when missing; then the file.
void MakePreferencesFileRef(CFStringRef inName, FSRef* outRef, UInt32 inCreateMode) {
  XFileSpec folder(kUserDomain, kPreferencesFolderType, CFSTR("Quorvane"), XFileSpec::kCreateFolder);
  CheckProductFolder(folder);
  XFileSpec file(folder.GetFSRef(), inName, inCreateMode);
  *outRef = *file.GetFSRef();
}

}  // namespace

namespace ZXPreferences {

OSStatus GetBool(const PrefID& inPref, bool* outValue, bool inDefault) {
  ZXConsoleCheckPointer(outValue, "outValue != NULL");
  if (!outValue) return paramErr;
  CFContainer<CFBooleanRef> value(
      static_cast<CFBooleanRef>(CopyValueOfType(inPref, CFBooleanGetTypeID(), "a boolean")));
  *outValue = value.IsValid() ? value->GetValue() : inDefault;
  return StatusFromBoolean(value.IsValid());
}

bool GetBool(const PrefID& inPref, bool inDefault) {
  bool value;
  GetBool(inPref, &value, inDefault);
  return value;
}

OSStatus GetInt(const PrefID& inPref, int* outValue, int inDefault) {
  ZXConsoleCheckPointer(outValue, "outValue != NULL");
  if (!outValue) return paramErr;
  CFContainer<CFNumberRef> number(static_cast<CFNumberRef>(CopyValueOfType(inPref, CFNumberGetTypeID(), "a number")));
  UInt32 value = 0;
  const bool usable = number.IsValid() && number->GetValue(value);
  if (number.IsValid() && !usable) LogUnusableValue(inPref, "an integer from 0 to 4294967295");
  *outValue = usable ? static_cast<int>(value) : inDefault;
  return StatusFromBoolean(usable);
}

OSStatus GetFloat(const PrefID& inPref, float* outValue, float inDefault) {
  ZXConsoleCheckPointer(outValue, "outValue != NULL");
  if (!outValue) return paramErr;
  CFContainer<CFNumberRef> number(static_cast<CFNumberRef>(CopyValueOfType(inPref, CFNumberGetTypeID(), "a number")));
  // Whether the number came across exactly does not matter: a hand-written 0.3 or 1 is meant.
  double value = NAN;
  if (number.IsValid()) CFNumberGetValue(number.Get(), kCFNumberFloat64Type, &value);
  const bool usable = std::isfinite(value) && std::fabs(value) <= FLT_MAX;
  if (number.IsValid() && !usable) LogUnusableValue(inPref, "a finite number");
  *outValue = usable ? static_cast<float>(value) : inDefault;
  return StatusFromBoolean(usable);
}

OSStatus CopyString(const PrefID& inPref, CFStringRef* outString, CFStringRef inDefault) {
  ZXConsoleCheckPointer(outString, "outString != NULL");
  if (!outString) return paramErr;
  *outString = static_cast<CFStringRef>(CopyValueOfType(inPref, CFStringGetTypeID(), "a string"));
  if (*outString) return noErr;
  *outString = inDefault ? CFStringCreateCopy(kCFAllocatorDefault, inDefault) : NULL;
  return coreFoundationUnknownErr;
}

OSStatus GetString(const PrefID& inPref, CFContainer<CFStringRef>& outString, CFStringRef inDefault) {
  CFStringRef value = NULL;
  const OSStatus status = CopyString(inPref, &value, inDefault);
  outString.Adopt(value);
  return status;
}

OSStatus CopyObject(const PrefID& inPref, CFTypeRef* outValue, CFTypeRef inDefault) {
  ZXConsoleCheckPointer(outValue, "outValue != NULL");
  if (!outValue) return paramErr;
  *outValue = CopyCurrentValue(inPref);
  if (*outValue) return noErr;
  if (!inDefault)
    *outValue = NULL;
  else if (CFPropertyListIsValid(inDefault, kCFPropertyListXMLFormat_v1_0))
    *outValue = CFPropertyListCreateDeepCopy(kCFAllocatorDefault, inDefault, kCFPropertyListImmutable);
  else
    *outValue = CFRetain(inDefault);
  return coreFoundationUnknownErr;
}

OSStatus GetColor(const PrefID& inPref, PrefColor* outValue, PrefColor inDefault) {
  ZXConsoleCheckPointer(outValue, "outValue != NULL");
  if (!outValue) return paramErr;
  CFContainer<CFStringRef> text;
  if (GetString(inPref, text, NULL) != noErr) {
    *outValue = inDefault;
    return coreFoundationUnknownErr;
  }
  if (ParseColor(Text(text.Get()), *outValue)) return noErr;
  *outValue = inDefault;
  return -1;
}

bool SetBool(const PrefID& inPref, const bool& inValue) {
  return Store(inPref, inValue ? kCFBooleanTrue : kCFBooleanFalse);
}

bool SetInt(const PrefID& inPref, int inValue) {
  const SInt64 stored = static_cast<UInt32>(inValue);
  return StoreNumber(inPref, kCFNumberSInt64Type, &stored);
}

bool SetFloat(const PrefID& inPref, float inValue) { return StoreNumber(inPref, kCFNumberFloatType, &inValue); }

bool SetString(const PrefID& inPref, CFStringRef inString) {
  ZXConsoleCheckPointer(inString, "inString != NULL");
  return Store(inPref, inString);
}

bool SetObject(const PrefID& inPref, CFPropertyListRef inValue) { return Store(inPref, inValue); }

bool Remove(const PrefID& inPref) { return Store(inPref, NULL); }

void GetPreferencesFile(CFStringRef inName, FSRef* outRef) {
  MakePreferencesFileRef(inName, outRef, XFileSpec::kMustExist);
}

void GetPreferencesFileCreating(CFStringRef inName, FSRef* outRef) {
  MakePreferencesFileRef(inName, outRef, XFileSpec::kCreateFile);
}

}  // namespace ZXPreferences
