// Holds one reference that the holder releases; for the layer's own error paths.
#pragma once

#include <memory>

#include "CoreFoundation/CFBase.h"

namespace qvcf {

struct RefReleaser {
  void operator()(const void* ref) const { CFRelease(ref); }
};
using OwnedRef = std::unique_ptr<const void, RefReleaser>;

}  // namespace qvcf
