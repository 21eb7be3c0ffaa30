#include "Triggers/TPublicWebTrigger.h"

#include "CFMethods/CFFunctions.h"
#include "Carbon/OSTypes.h"
#include "Defines/ZXIconRegistry.h"

CFStringRef TPublicWebTrigger::GetTitle() const { return CopyLocalizedString(CFSTR("tPublicWebTitle")); }
CFStringRef TPublicWebTrigger::GetDescription() const {
  return CopyLocalizedString(CFSTR("tPublicWebTrigger_LongDescription"));
}
CFStringRef TPublicWebTrigger::GetShortDescription() const {
  return CopyLocalizedString(CFSTR("tPublicWebTrigger_ShortDescription"));
}

TPublicWebTriggerFactory::TPublicWebTriggerFactory()
    : TTriggerFactory(XIconSignature(kSystemIconsCreator, MakeOSType("gnet"))) {}
