// Deep copies of property-list collections. The caller owns every result.
#pragma once

#include "CoreFoundation/CFBase.h"

// A mutable copy in which every array and dictionary inside is a deep copy too (mutable at
// every level), strings and data are copied, and every other value is shared.
CFMutableArrayRef CreateDeepCopy(CFArrayRef inArray);
CFMutableDictionaryRef CreateDeepCopy(CFDictionaryRef inDictionary);
// The same, with mutable copies of the strings and data.
CFMutableArrayRef CreateDeepMutableCopy(CFArrayRef inArray);
CFMutableDictionaryRef CreateDeepMutableCopy(CFDictionaryRef inDictionary);
