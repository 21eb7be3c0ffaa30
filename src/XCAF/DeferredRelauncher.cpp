#include "XCAF/DeferredRelauncher.h"

#include "CoreFoundation/CFDate.h"
#include "Carbon/LaunchServices.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XRunningApplicationsList.h"

DeferredRelauncher::DeferredRelauncher(const FSRef& inApplication, const ProcessSerialNumber& inProcess)
    : XEventLoopTimer(GetMainEventLoop(), kCheckInterval, kCheckInterval),
      mStartTime(CFAbsoluteTimeGetCurrent()),
      mApplication(inApplication),
      mProcess(inProcess) {}

void DeferredRelauncher::Fire() {
  const bool stillThere = XRunningApplicationsList::LookUpProcess(XRunningApplicationsList::kMustExist, mProcess, nullptr, nullptr);
  if (stillThere) {
    if (CFAbsoluteTimeGetCurrent() - mStartTime >= kPatience) delete this;
    return;
  }
  FSRef i_app = mApplication;
  XAssertNoErr( LSOpenItemsWithRole( &i_app, 1, kLSRolesAll, NULL, NULL, NULL, 0 ) );
  delete this;
}
