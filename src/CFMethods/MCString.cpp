#include <new>

#include "CFMethods/CFContainer.h"

MCString::MCString(CFStringRef inString, CFStringEncoding inEncoding) : mString(NULL) {
  CFIndex theStringLength = CFStringGetMaximumSizeForEncoding(inString ? CFStringGetLength(inString) : 0, inEncoding) + 1;
  mString = new (std::nothrow) char[theStringLength];
  XAssert( mString );
  if (!mString) return;
  mString[0] = 0;
  if (!inString) return;
  XAssert( CFStringGetCString( inString, mString, theStringLength, kCFStringEncodingUTF8 ) );
}

MCString::~MCString() { delete[] mString; }

std::string UTF8StringOf(CFStringRef inString) {
  const MCString text(inString, kCFStringEncodingUTF8);
  return text.GetCString() ? text.GetCString() : "";
}
