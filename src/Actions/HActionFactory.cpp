// HBaseAction::CreateActionOfType: the class of each action type.
#include "Actions/AApplicationLauncher.h"
#include "Actions/AMacroGroupToggle.h"
#include "Actions/APause.h"
#include "Actions/AProgramSwitcher.h"
#include "Actions/AQuickMacro.h"
#include "Actions/ASendMIDIMessage.h"
#include "Actions/AWindowSwitcher.h"
#include "Actions/HBaseAction.h"
#include "Actions/HStoredAction.h"
#include "XCAF/XException.h"

HBaseAction* HBaseAction::CreateActionOfType(SInt32 inType) {
  switch (inType) {
    case hkaProgramSwitcher:
      return new AProgramSwitcher();
    case hkaWindowSwitcher:
      return new AWindowSwitcher();
    case hkaApplicationLauncher:
      return new AApplicationLauncher();
    case hkaQuickMacro:
      return new AQuickMacro;
    case hkaMacroGroupToggle:
      return new AMacroGroupToggle;
    case hkaPause:
      return new APause;
    case hkaSendMIDIMessage:
      return new ASendMIDIMessage;
    // Each type's own class takes its place here as it is built; until then the stored
    // form keeps the type's dictionary intact.
    default:
      break;
  }
  if (inType > hkaNone && inType < kActionTypeCount) return new HStoredAction(inType);
  XThrowIfNot(false);
}
