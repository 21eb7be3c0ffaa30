// Holders: CFContainer owns one CoreFoundation reference, XContainer one heap object,
// MCString one UTF-8 copy of a string.
#pragma once

#include <string>

#include "CFMethods/CFArrayMethods.h"
#include "CFMethods/CFDictionaryMethods.h"
#include "CFMethods/CFStringMethods.h"
#include "CFMethods/CFTypeMethods.h"

template <class T>
class CFContainer {
 public:
  CFContainer() : mRef(NULL) {}
  // Adopts a reference the caller owns (from a Create or Copy function): no retain.
  CFContainer(const T& inRef) : mRef(inRef) {}
  CFContainer(const CFContainer& inOther) : mRef(inOther.mRef) {
    if (mRef) CFRetain(mRef);
  }
  CFContainer& operator=(const CFContainer& inOther) {
    if (this != &inOther) {
      if (mRef) CFRelease(mRef);
      mRef = inOther.mRef;
      if (mRef) CFRetain(mRef);
    }
    return *this;
  }
  ~CFContainer() {
    if (mRef) CFRelease(mRef);
  }

  void Adopt(const T& inRef) {
    if (mRef) CFRelease(mRef);
    mRef = inRef;
  }
  T Get() const { return mRef; }
  T operator->() const { return mRef; }
  bool IsNull() const { return mRef == NULL; }
  bool IsValid() const { return mRef != NULL; }
  // For out-parameters of copy functions: the holder owns what is written there.
  T& GetRef() { return mRef; }
  // A new reference for a caller that takes ownership; NULL when empty.
  T CopyRef() const {
    if (mRef) CFRetain(mRef);
    return mRef;
  }

  T mRef;
};

typedef CFContainer<CFStringRef> CFCS;

template <class T>
class XContainer {
 public:
  XContainer() : mPointee(NULL) {}
  explicit XContainer(T* inPointee) : mPointee(inPointee) {}
  XContainer(const XContainer&) = delete;
  XContainer& operator=(const XContainer&) = delete;
  ~XContainer() { delete mPointee; }

  void Set(T* inPointee) {
    if (mPointee && mPointee != inPointee) delete mPointee;
    mPointee = inPointee;
  }
  bool Defined() const { return mPointee != NULL; }
  T* Get() const { return mPointee; }
  T* operator->() const {
    XAssert( mPointee );
    return mPointee;
  }

  T* mPointee;
};

class MCString {
 public:
  MCString(CFStringRef inString, CFStringEncoding inEncoding);
  MCString(const MCString&) = delete;
  MCString& operator=(const MCString&) = delete;
  virtual ~MCString();
  const char* GetCString() const { return mString; }

  char* mString;
};

// The string's text in UTF-8; empty for NULL.
std::string UTF8StringOf(CFStringRef inString);
