#include "XCAF/XException.h"

#include "CoreFoundation/CFQt.h"

XException::XException(CFStringRef inMessage, SInt32 inCode, const char* inFile, int inLine)
    : mWhere(CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%s, line %d"), inFile, inLine)),
      mMessage(inMessage ? CFStringCreateCopy(kCFAllocatorDefault, inMessage) : nullptr),
      mCode(inCode) {}

XException::XException(const XException& inOther)
    : std::exception(inOther),
      mWhere(inOther.mWhere ? CFStringCreateCopy(kCFAllocatorDefault, inOther.mWhere) : nullptr),
      mMessage(inOther.mMessage ? CFStringCreateCopy(kCFAllocatorDefault, inOther.mMessage) : nullptr),
      mCode(inOther.mCode) {}

XException::~XException() {
  if (mWhere) CFRelease(mWhere);
  if (mMessage) CFRelease(mMessage);
}

CFStringRef XException::CopyWhere() const {
  return mWhere ? static_cast<CFStringRef>(CFRetain(mWhere)) : nullptr;
}

CFStringRef XException::CopyMessage() const {
  return mMessage ? static_cast<CFStringRef>(CFRetain(mMessage)) : nullptr;
}

const char* XException::what() const noexcept {
  if (mWhat.empty()) {
    try {
      CFStringRef text = CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%@, %@"), mMessage, mWhere);
      mWhat = QStringFromCFString(text).toStdString();
      CFRelease(text);
    } catch (...) {
      return "XException";
    }
  }
  return mWhat.c_str();
}

void XThrowOSStatus(OSStatus inStatus, const char* inFile, int inLine) {
  CFStringRef message = CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("OSStatus Error = %d"),
                                                 static_cast<int>(inStatus));
  XException exception(message, inStatus, inFile, inLine);
  CFRelease(message);
  throw exception;
}
