// The macro domain as the engine uses it. Until the macro domain is built, an empty stand-in
// of the same shape takes its place: no groups, no macros, nothing to rebuild.
#pragma once

#if __has_include("Macros/MMacroDomain.h")
#include "Macros/MMacroDomain.h"
#else
#include "CoreFoundation/CFArray.h"

class XApplicationIdentifier;

class MMacroDomain {
 public:
  void ResyncAllGroups() {}
  void AdjustMacrosForApp(const XApplicationIdentifier&) {}
  CFMutableArrayRef CopyMacroList(UInt32) { return CFArrayCreateMutable(NULL, 0, &kCFTypeArrayCallBacks); }
};

inline void RebuildMacroDomain() {}
#endif
