// Preference domains: one XML property list per domain, $XDG_CONFIG_HOME/Quorvane/<domain>.plist
// (~/.config/Quorvane when XDG_CONFIG_HOME is unset or relative), shared by every process of the
// user. Reads see what another process wrote as soon as its file is replaced; writes change one
// key under a lock, so two processes never lose each other's keys, and a crash never leaves a
// torn file.
#pragma once

#include "CoreFoundation/CFBase.h"

extern const CFStringRef kCFPreferencesCurrentApplication;

// The domain's value for key (the caller releases it), or NULL. The domain is the main bundle's
// identifier for kCFPreferencesCurrentApplication. The first use of a domain reads its file;
// later calls give the domain as of its last synchronisation, so a reader that must see another
// process's latest writes synchronises first. A file that is no property list reads as empty.
CFPropertyListRef CFPreferencesCopyAppValue(CFStringRef key, CFStringRef applicationID);

// Stores a copy of value under key (NULL removes the key) and writes the domain file at once:
// under the domain's lock the file is read again, this one key changed, and the result replaces
// the file. Other keys, including ones this process never read, are kept. An unreadable file is
// kept beside the new one as "<domain>.plist.unreadable-<time>". A change that cannot be written
// stays in effect for this process and is written by the next set or synchronisation.
void CFPreferencesSetAppValue(CFStringRef key, CFPropertyListRef value, CFStringRef applicationID);

// Writes any change still waiting, otherwise looks at the file (one stat) and reads it again
// only when it changed. False when a change could not be written, or a value was refused since
// the last synchronisation.
Boolean CFPreferencesAppSynchronize(CFStringRef applicationID);

// Problems with the files (unreadable, unwritable, kept aside) are reported once each, to
// standard error unless the program installs its own reporter. The reporter is called
// outside the store's own lock, so it may read preferences.
typedef void (*QVPreferencesProblemReporter)(CFStringRef message);
void QVPreferencesSetProblemReporter(QVPreferencesProblemReporter reporter);
