// HBaseAction::CreateActionOfType: the class of each action type.
#include "Actions/AApplicationLauncher.h"
#include "Actions/AApplyTextFactory.h"
#include "Actions/ACancel.h"
#include "Actions/AClipboardSwitcher.h"
#include "Actions/AExecuteBaseScript.h"
#include "Actions/AExecuteMacro.h"
#include "Actions/AFilterClipboard.h"
#include "Actions/AInsertText.h"
#include "Actions/AMacroGroupToggle.h"
#include "Actions/AMouseMoveAndClick.h"
#include "Actions/ANamedClipboardActions.h"
#include "Actions/APause.h"
#include "Actions/AProgramSwitcher.h"
#include "Actions/AQuickMacro.h"
#include "Actions/AScrollWheelEvent.h"
#include "Actions/ASimulateKeystroke.h"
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
    case hkaClipboardSwitcherCut:
    case hkaClipboardSwitcherCopy:
    case hkaClipboardSwitcherPaste:
      return new AClipboardSwitcher(AClipboardSwitcher::KindOfActionType(inType));
    case hkaClipboardHistorySwitcher:
      return new AClipboardHistorySwitcher;
    case hkaClipboardSwitcherMacroAction:
      return new AClipboardSwitcherMacroAction;
    case hkaSetClipboardToPastClipboard:
      return new ASetClipboardToPastClipboard;
    case hkaSetClipboardToNamedClipboard:
      return new ASetClipboardToNamedClipboard;
    case hkaSaveClipboardToNamedClipboard:
      return new ASaveClipboardToNamedClipboard;
    case hkaFilterClipboard:
      return new AFilterClipboard;
    case hkaCancel:
      return new ACancel;
    case hkaApplyTextFactory:
      return new AApplyTextFactory;
    case hkaExecuteAppleScript:
      return new AExecuteAppleScript;
    case hkaExecuteShellScript:
      return new AExecuteShellScript;
    case hkaExecuteMacro:
      return new AExecuteMacro;
    case hkaInsertText:
      return new AInsertText;
    case hkaSimulateKeystroke:
      return new ASimulateKeystroke;
    case hkaMouseMoveAndClick:
      return new AMouseMoveAndClick;
    case hkaScrollWheelEvent:
      return new AScrollWheelEvent;
    // Each type's own class takes its place here as it is built; until then the stored
    // form keeps the type's dictionary intact.
    default:
      break;
  }
  if (inType > hkaNone && inType < kActionTypeCount) return new HStoredAction(inType);
  XThrowIfNot(false);
}
