// Preference domains: one XML property list per domain in $XDG_CONFIG_HOME/Quorvane/.
#pragma once

#include "CFBase.h"

extern const CFStringRef kCFPreferencesCurrentApplication;

// The domain's value for key, or NULL. The domain is the main bundle's identifier for
// kCFPreferencesCurrentApplication.
CFPropertyListRef CFPreferencesCopyAppValue(CFStringRef key, CFStringRef applicationID);
