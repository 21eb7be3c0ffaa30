// The one exception type the system throws: a message, an error code and where it was thrown.
// It is a std::exception, so that the layers below, which cannot name it, report it by what().
#pragma once

#include <exception>
#include <string>

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"

class XException : public std::exception {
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
  // "<message>, <where>" in UTF-8, as the report of an uncaught exception names it.
  const char* what() const noexcept override;

 private:
  CFStringRef mWhere;    // "<file>, line <n>"
  CFStringRef mMessage;  // owned copy
  SInt32 mCode;
  mutable std::string mWhat;  // made at the first what(): most exceptions are caught unread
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
