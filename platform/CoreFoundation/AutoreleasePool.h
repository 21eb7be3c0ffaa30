// Objects handed over to be released later: when control next returns to the event loop,
// or at an explicit drain.
#pragma once

#include "CoreFoundation/CFBase.h"

namespace qvcf {

// Takes over one reference of `object` (the caller's); returns the object.
CFTypeRef Autorelease(CFTypeRef object);
void DrainAutoreleasePool();
size_t AutoreleasePoolCount();

}  // namespace qvcf
