// The one exception type the system throws: a message, an error code and where it was thrown.
#pragma once

#include "CFBase.h"
#include "CFString.h"

class XException {
 public:
  XException(CFStringRef inMessage, SInt32 inCode, const char* inFile, int inLine);
  XException(const XException& inOther);
  // Thrown by value and caught by reference; nothing assigns one.
  XException& operator=(const XException&) = delete;
  virtual ~XException();

  SInt32 GetCode() const { return mCode; }
  // New references; the caller releases them.
  CFStringRef CopyWhere() const;
  CFStringRef CopyMessage() const;

 private:
  CFStringRef mWhere;    // "<file>, line <n>"
  CFStringRef mMessage;  // owned copy
  SInt32 mCode;
};

// Throws an XException with the status as code and "OSStatus Error = <status>" as message.
[[noreturn]] void XThrowOSStatus(OSStatus inStatus, const char* inFile, int inLine);

enum : SInt32 { kXExceptionFailedCheck = -123 };

#define XThrow(message, code) throw XException((message), (code), __FILE__, __LINE__)

// The message is the condition's own text as written, so that a log names the failed check.
#define XThrowIfNot(cond) \
  do { \
    if (!(cond)) throw XException(CFSTR(#cond), kXExceptionFailedCheck, __FILE__, __LINE__); \
  } while (0)

#define XThrowIfError(status) \
  do { \
    const OSStatus xThrowStatus_ = (status); \
    if (xThrowStatus_ != noErr) XThrowOSStatus(xThrowStatus_, __FILE__, __LINE__); \
  } while (0)
