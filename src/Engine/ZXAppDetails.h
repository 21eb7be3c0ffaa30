// The 16 bytes by which the editor recognises the running engine build (the layout is the
// platform layer's, ExecutableDetails.h): computed once at start-up and kept for the
// get-application-details command.
#pragma once

#include <array>

#include "CoreFoundation/CFBase.h"

struct ZXAppDetails {
  std::array<UInt8, 16> bytes{};
};

// The details of the running program file; all zero when it cannot be read.
ZXAppDetails ComputeApplicationDetails();

// What start-up computed; all zero before.
const ZXAppDetails& GetEngineApplicationDetails();
void SetEngineApplicationDetails(const ZXAppDetails& inDetails);
