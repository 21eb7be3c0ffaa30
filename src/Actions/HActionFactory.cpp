// HBaseAction::CreateActionOfType: the class of each action type.
#include "Actions/AActivateApplication.h"
#include "Actions/AApplicationGroupActions.h"
#include "Actions/AApplicationLauncher.h"
#include "Actions/AApplyTextFactory.h"
#include "Actions/ACancel.h"
#include "Actions/AClipboardSwitcher.h"
#include "Actions/AExecuteBaseScript.h"
#include "Actions/AExecuteMacro.h"
#include "Actions/AExecuteWorkflow.h"
#include "Actions/AFastUserSwitch.h"
#include "Actions/AFilterClipboard.h"
#include "Actions/AFrontApplicationActions.h"
#include "Actions/AInsertText.h"
#include "Actions/AMacroGroupToggle.h"
#include "Actions/AManipulateWindow.h"
#include "Actions/AMouseMoveAndClick.h"
#include "Actions/ANamedClipboardActions.h"
#include "Actions/ANoteActions.h"
#include "Actions/AOpenActions.h"
#include "Actions/APause.h"
#include "Actions/APlayerControlActions.h"
#include "Actions/APressButton.h"
#include "Actions/AProgramSwitcher.h"
#include "Actions/AQuickMacro.h"
#include "Actions/AScrollWheelEvent.h"
#include "Actions/ASearch.h"
#include "Actions/ASelectMenuItem.h"
#include "Actions/ASendMIDIMessage.h"
#include "Actions/ASetClipboardToText.h"
#include "Actions/ASimulateKeystroke.h"
#include "Actions/ASpecificApplicationActions.h"
#include "Actions/ASystemAction.h"
#include "Actions/ASystemVolume.h"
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
    case hkaSetClipboardToText:
      return new ASetClipboardToText;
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
    case hkaBringWindowsForward:
      return new ABringWindowsForward;
    case hkaSwitchToLastApplication:
      return new ALastApplication;
    case hkaSwitchToNextApplication:
      return new ANextApplication;
    case hkaActivateApplication:
      return new AActivateApplication;
    case hkaQuitOthers:
      return new AQuitApplications(AQuitApplications::kOthers);
    case hkaQuitAll:
      return new AQuitApplications(AQuitApplications::kAll);
    case hkaQuitSpecificApp:
      return new AQuitSpecificApp;
    case hkaHideOthers:
      return new AHideApplications(AHideApplications::kOthers);
    case hkaHideAll:
      return new AHideApplications(AHideApplications::kAll);
    case hkaHideCurrent:
      return new AHideApplications(AHideApplications::kCurrent);
    case hkaHideSpecificApp:
      return new AHideSpecificApp;
    case hkaShowAll:
      return new AShowApplications;
    case hkaShowSpecificApp:
      return new AShowSpecificApp;
    case hkaAlert:
      return new AAlert;
    case hkaComment:
      return new AComment;
    case hkaGrowl:
      return new AGrowl;
    case hkaManipulateWindow:
      return new AManipulateWindow;
    case hkaPressButton:
      return new APressButton;
    case hkaSelectMenuItem:
      return new ASelectMenuItem;
    case hkaOpen1File:
      return new AOpen1File;
    case hkaSystemPrefPane:
      return new AOpenPrefPane;
    case hkaOpenURL:
      return new AOpenURL;
    case hkaSystemAction:
      return new ASystemAction;
    case hkaExecuteWorkflow:
      return new AExecuteWorkflow;
    case hkaiTunesControl:
      return new AiTunesControl;
    case hkaQuickTimePlayerControl:
      return new AQuickTimePlayerControl;
    case hkaSearch:
      return new ASearch;
    case hkaSystemVolume:
      return new ASystemVolume;
    case hkaFastUserSwitch:
      return new AFastUserSwitch;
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
