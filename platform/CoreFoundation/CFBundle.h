// Bundles: a folder tree <Name>.app/Contents/{Info.plist, MacOS/<executable>, Resources/...}.
#pragma once

#include "CoreFoundation/CFBase.h"

extern const CFStringRef kCFBundleInfoDictionaryVersionKey;
extern const CFStringRef kCFBundleExecutableKey;
extern const CFStringRef kCFBundleIdentifierKey;
extern const CFStringRef kCFBundleVersionKey;
extern const CFStringRef kCFBundleDevelopmentRegionKey;
extern const CFStringRef kCFBundleNameKey;

CFTypeID CFBundleGetTypeID();
// The bundle whose Contents/MacOS folder holds the running executable; when the executable
// is not inside a bundle tree, its own folder stands as a flat bundle.
CFBundleRef CFBundleGetMainBundle();
CFBundleRef CFBundleCreate(CFAllocatorRef allocator, CFURLRef bundleURL);

CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle);
CFURLRef CFBundleCopyExecutableURL(CFBundleRef bundle);
CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef bundle);
CFDictionaryRef CFBundleGetInfoDictionary(CFBundleRef bundle);
CFTypeRef CFBundleGetValueForInfoDictionaryKey(CFBundleRef bundle, CFStringRef key);
CFStringRef CFBundleGetIdentifier(CFBundleRef bundle);
// The "CFBundleVersion" value read as the packed form major.minor.bugfix (stage, release).
UInt32 CFBundleGetVersionNumber(CFBundleRef bundle);

// Looks in the localisation folder of the preferred language first, then in Resources.
CFURLRef CFBundleCopyResourceURL(CFBundleRef bundle, CFStringRef resourceName, CFStringRef resourceType,
                                 CFStringRef subDirName);
// The value of key in the table ("Localizable" when NULL) of the preferred localisation;
// value (or the key when value is NULL or empty) when there is none.
CFStringRef CFBundleCopyLocalizedString(CFBundleRef bundle, CFStringRef key, CFStringRef value, CFStringRef tableName);
// The localisations the bundle has, in order of preference for this user.
CFArrayRef CFBundleCopyPreferredLocalizations(CFBundleRef bundle);
