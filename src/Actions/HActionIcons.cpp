// HBaseAction::GetIconForActionType and GetGrowlIcon: the icon of each action type.
#include "Actions/HBaseAction.h"
#include "Defines/ZXIconRegistry.h"
#include "Carbon/OSTypes.h"
#include "CFMethods/XAssert.h"

namespace {

XIcon SystemIcon(OSType inType) { return XIcon(kSystemIconsCreator, inType); }
XIcon OwnIcon(OSType inType) { return XIcon(kZXIconCreator, inType); }
XIcon ApplicationIconWithBadge(OSType inBadge) { return XIcon(SystemIcon(MakeOSType("APPL")), OwnIcon(inBadge)); }
XIcon FileKindIcon(OSType inCreator, OSType inType, CFStringRef inExtension) {
  return XIcon(inCreator, inType, inExtension, kGenericIconDocument);
}
XIcon ApplicationIcon(OSType inCreator) {
  return XIcon(inCreator, MakeOSType("APPL"), NULL, kGenericIconApplication);
}

XIcon IconOfType(SInt32 inType) {
  switch (inType) {
    case hkaProgramSwitcher: case hkaApplicationLauncher: case hkaBringWindowsForward: case hkaActivateApplication:
    case hkaHideOthers: case hkaHideAll: case hkaHideCurrent: case hkaHideSpecificApp: case hkaShowAll:
    case hkaShowSpecificApp:
      return SystemIcon(MakeOSType("APPL"));
    case hkaWindowSwitcher: case hkaManipulateWindow:
      return SystemIcon(MakeOSType("gwin"));
    case hkaClipboardSwitcherCopy: case hkaClipboardSwitcherCut: case hkaClipboardSwitcherPaste:
    case hkaClipboardHistorySwitcher: case hkaInsertText: case hkaClipboardSwitcherMacroAction:
    case hkaSetClipboardToText: case hkaSetClipboardToPastClipboard: case hkaSetClipboardToNamedClipboard:
    case hkaSaveClipboardToNamedClipboard: case hkaFilterClipboard: case hkaApplyTextFactory:
      return OwnIcon(MakeOSType("Clip"));
    case hkaSearch: return SystemIcon(MakeOSType("gnet"));
    case hkaSwitchToLastApplication: return ApplicationIconWithBadge(MakeOSType("Prev"));
    case hkaSwitchToNextApplication: return ApplicationIconWithBadge(MakeOSType("Next"));
    case hkaQuitOthers: case hkaQuitAll: case hkaQuitSpecificApp: return ApplicationIconWithBadge(MakeOSType("QAPP"));
    case hkaOpen1File: return SystemIcon(MakeOSType("docu"));
    case hkaSystemPrefPane: return FileKindIcon(MakeOSType("sprf"), 0, CFSTR("prefpane"));
    case hkaOpenURL: return SystemIcon(MakeOSType("ilge"));
    case hkaExecuteAppleScript: return FileKindIcon(MakeOSType("ToyS"), MakeOSType("osas"), CFSTR("scpt"));
    case hkaExecuteShellScript: return OwnIcon(MakeOSType("Shel"));
    case hkaExecuteWorkflow: return FileKindIcon(0, 0, CFSTR("workflow"));
    case hkaExecuteMacro: case hkaSimulateKeystroke: return OwnIcon(MakeOSType("KeyC"));
    case hkaFastUserSwitch: return SystemIcon(MakeOSType("user"));
    case hkaQuickMacro: return OwnIcon(MakeOSType("NHOT"));
    case hkaMouseMoveAndClick: return OwnIcon(MakeOSType("MCLK"));
    case hkaScrollWheelEvent: return OwnIcon(MakeOSType("Scwl"));
    case hkaSelectMenuItem: return OwnIcon(MakeOSType("QVI*"));
    case hkaPressButton: return OwnIcon(MakeOSType("PBUT"));
    case hkaPause: return OwnIcon(MakeOSType("PAUZ"));
    case hkaAlert: return SystemIcon(MakeOSType("caut"));
    case hkaComment: return SystemIcon(MakeOSType("note"));
    case hkaCancel: return SystemIcon(MakeOSType("stop"));
    case hkaMacroGroupToggle: return OwnIcon(kZXIconCreator);
    case hkaiTunesControl: return ApplicationIcon(MakeOSType("hook"));
    case hkaQuickTimePlayerControl: return ApplicationIcon(MakeOSType("mgvr"));
    case hkaSystemAction: return SystemIcon(MakeOSType("FNDR"));
    case hkaSystemVolume: return OwnIcon(MakeOSType("SnOn"));
    case hkaSendMIDIMessage: return OwnIcon(MakeOSType("MIDI"));
    case hkaGrowl: return HBaseAction::GetGrowlIcon();
    default: break;
  }
  if (inType != hkaNone) XAssert( false );
  return SystemIcon(MakeOSType("docu"));
}

}  // namespace

XIcon HBaseAction::GetIconForActionType(SInt32 inType) {
  XIcon result = IconOfType(inType);
  XAssert( result.Defined() );
  return result;
}

// There are no notification preference panes to borrow an icon from here: the icon of
// preference panes stands for the notification service.
XIcon HBaseAction::GetGrowlIcon() {
  static const XIcon sGrowlIcon = FileKindIcon(MakeOSType("sprf"), 0, CFSTR("prefpane"));
  return sGrowlIcon;
}
