// A lasting reference to a file, kept as its URL and stored in dictionaries as alias data
// and path. The resolved file is cached for 5 seconds.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CFMethods/CFContainer.h"
#include "Carbon/Files.h"

class XAlias {
 public:
  XAlias();
  XAlias(const XAlias& inOther);
  XAlias& operator=(const XAlias& inOther);
  virtual ~XAlias();

  void SetFSRef(const FSRef& inRef);
  void Clear();
  // The path under pathKey wins when present (even empty, which leaves the alias empty);
  // only without one is the alias data under aliasKey resolved.
  void SetFromDictionary(CFDictionaryRef inDictionary, CFStringRef aliasKey, CFStringRef pathKey);
  // Alias data of the resolved file (empty data when it does not resolve) and the path.
  void AddToDictionary(CFMutableDictionaryRef inDictionary, CFStringRef aliasKey, CFStringRef pathKey);

  // NULL when the file cannot be found now.
  const FSRef* GetFSRef();
  bool IsResolvable() { return GetFSRef() != NULL; }
  bool IsSameFile(const FSRef& inRef);
  // The resolved file's display name, else "Unknown"; the caller releases it.
  CFStringRef CopyDisplayName();
  // The resolved file's path, released at the next return to the event loop; NULL when unresolved.
  CFStringRef GetPath();

 private:
  void Remember(const FSRef& inRef);

  CFContainer<CFURLRef> mURL;
  FSRef mTempFileRef;
  double mTempFileRefTime;  // absolute time of mTempFileRef; 0 when it is not valid
};
