// HBaseAction::CreateActionOfType: the class of each action type.
#include "Actions/AMacroGroupToggle.h"
#include "Actions/AQuickMacro.h"
#include "Actions/HBaseAction.h"
#include "Actions/HStoredAction.h"
#include "XCAF/XException.h"

HBaseAction* HBaseAction::CreateActionOfType(SInt32 inType) {
  switch (inType) {
    // Each type's own class takes its place here as it is built; until then the stored
    // form keeps the type's dictionary intact.
    case hkaQuickMacro: return new AQuickMacro;
    case hkaMacroGroupToggle: return new AMacroGroupToggle;
    default:
      break;
  }
  if (inType > hkaNone && inType < kActionTypeCount) return new HStoredAction(inType);
  XThrowIfNot(false);
}
