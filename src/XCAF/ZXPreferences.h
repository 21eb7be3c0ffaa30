// Typed reads and writes of settings. Every read synchronises the domain first, so a value the
// other program wrote a moment ago is seen; every write is stored and synchronised at once.
// A getter returns noErr when a value of the right type was read; otherwise
// coreFoundationUnknownErr, with the default in the out-parameter.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CFMethods/CFContainer.h"
#include "Defines/ZXPrefColor.h"
#include "Defines/ZXPrefID.h"

struct FSRef;

namespace ZXPreferences {

OSStatus GetBool(const PrefID& inPref, bool* outValue, bool inDefault);
bool GetBool(const PrefID& inPref, bool inDefault);
// A number from 0 to 4294967295, taken as its low 32 bits; a negative number reads as missing.
OSStatus GetInt(const PrefID& inPref, int* outValue, int inDefault);
// Any finite number, an integer as much as a real.
OSStatus GetFloat(const PrefID& inPref, float* outValue, float inDefault);
// The caller owns what is stored in outString: the value, a copy of the default, or NULL.
OSStatus CopyString(const PrefID& inPref, CFStringRef* outString, CFStringRef inDefault);
OSStatus GetString(const PrefID& inPref, CFContainer<CFStringRef>& outString, CFStringRef inDefault);
// Any value; otherwise a copy of the default, or NULL. The caller owns it.
OSStatus CopyObject(const PrefID& inPref, CFTypeRef* outValue, CFTypeRef inDefault);
// coreFoundationUnknownErr when no string is stored, -1 when the string is no colour.
OSStatus GetColor(const PrefID& inPref, PrefColor* outValue, PrefColor inDefault);

// Each returns whether the domain could be synchronised, that is written.
bool SetBool(const PrefID& inPref, const bool& inValue);
// Stored as a 64-bit number holding the value taken as unsigned, so -1 reads back as -1.
bool SetInt(const PrefID& inPref, int inValue);
bool SetFloat(const PrefID& inPref, float inValue);
bool SetString(const PrefID& inPref, CFStringRef inString);
// Any property-list value; NULL removes the key.
bool SetObject(const PrefID& inPref, CFPropertyListRef inValue);
bool Remove(const PrefID& inPref);

// A file of the product's folder beside the preferences ($XDG_CONFIG_HOME/Quorvane), which is
// created when missing. The file must exist: XException otherwise.
void GetPreferencesFile(CFStringRef inName, FSRef* outRef);
// The same, creating an empty file (private to the user) when there is none.
void GetPreferencesFileCreating(CFStringRef inName, FSRef* outRef);

}  // namespace ZXPreferences
