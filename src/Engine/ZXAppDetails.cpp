#include "Engine/ZXAppDetails.h"

#include "CoreFoundation/RunningExecutable.h"
#include "Linux/ExecutableDetails.h"

namespace {

ZXAppDetails gEngineDetails;

}  // namespace

ZXAppDetails ComputeApplicationDetails() {
  ZXAppDetails details;
  details.bytes = qvlinux::ComputeExecutableDetails(qvcf::RunningExecutablePath().c_str());
  return details;
}

const ZXAppDetails& GetEngineApplicationDetails() { return gEngineDetails; }

void SetEngineApplicationDetails(const ZXAppDetails& inDetails) { gEngineDetails = inDetails; }
