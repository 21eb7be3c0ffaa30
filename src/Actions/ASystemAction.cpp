#include "Actions/ASystemAction.h"

#include <QApplication>

#include "Carbon/OSTypes.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CFMethods/XAssert.h"
#include "CoreFoundation/CFQt.h"
#include "SystemServices/SystemCommands.h"
#include "Utility/SystemDefinedKeys.h"
#include "XCAF/XErrorHandler.h"

namespace {

struct SystemCommandInfo {
  CFStringRef name;
  CFStringRef titleKey;
  float seconds;
};

const SystemCommandInfo kCommands[] = {
    {CFSTR("Sleep"), CFSTR("hkSystemActionSleepTitle"), 2.0f},
    {CFSTR("Restart"), CFSTR("hkSystemActionRestartTitle"), 2.0f},
    {CFSTR("Shutdown"), CFSTR("hkSystemActionShutdownTitle"), 2.0f},
    {CFSTR("LogOut"), CFSTR("hkSystemActionLogOutTitle"), 2.0f},
    {CFSTR("ActivateScreenSaver"), CFSTR("hkSystemActionScreenSaverTitle"), 4.0f},
    {CFSTR("OpenCloseCDROM"), CFSTR("hkSystemActionOpecloseCDROMTitle"), 2.0f},
    {CFSTR("MuteVolume"), CFSTR("hkSystemActionSoundMuteTitle"), 2.0f},
    {CFSTR("IncreaseVolume"), CFSTR("hkSystemActionSoundIncreaseVolumeTitle"), 2.0f},
    {CFSTR("DecreaseVolume"), CFSTR("hkSystemActionSoundDecreaseVolumeTitle"), 2.0f},
    {CFSTR("IncreaseBrightness"), CFSTR("hkSystemActionBrightnessIncreaseTitle"), 2.0f},
    {CFSTR("DecreaseBrightness"), CFSTR("hkSystemActionBrightnessDecreaseTitle"), 2.0f},
    {CFSTR("SystemBeep"), CFSTR("hkSystemActionSystemBeep"), 0.0f},
};
constexpr SInt32 kCommandCount = sizeof kCommands / sizeof kCommands[0];

bool IsCommand(SInt32 inAction) { return inAction >= 0 && inAction < kCommandCount; }

// The display's bell; without a display there is nothing to ring.
void RingBell() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return;
  QApplication::beep();
}

// Sent to its service; false, with the service named in the log, when that does not answer.
bool Request(qvservices::SystemCommand inCommand, CFStringRef inName) {
  const qvservices::SystemCommandRequest request = qvservices::RequestSystemCommand(inCommand);
  if (request.sent) return true;
  XLog("always", CFSTR("System action %@ not performed: %s does not answer on the bus"), inName, request.service.c_str());
  return false;
}

}  // namespace

void ASystemAction::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  outDictionary->SetValue(CFSTR("SystemAction"), kCommands[IsCommand(mSystemAction) ? mSystemAction : kSystemBeep].name);
}

void ASystemAction::LoadFromDictionary(CFDictionaryRef inDictionary) {
  mSystemAction = kSystemBeep;
  CFStringRef name;
  if (!inDictionary->Get(CFSTR("SystemAction"), name)) return;
  for (SInt32 i = 0; i < kCommandCount; ++i)
    if (CFStringCompare(name, kCommands[i].name, 0) == kCFCompareEqualTo) mSystemAction = i;
}

CFStringRef ASystemAction::GetTitle() const {
  SInt32 action = mSystemAction;
  if (!IsCommand(action)) {
    XAssert( false );
    action = kSystemBeep;
  }
  return CopyLocalizedString(kCommands[action].titleKey);
}

CFStringRef ASystemAction::GetSubtypeTitleNS() const { return static_cast<CFStringRef>(AutoreleaseCFObject(GetTitle())); }

XIcon ASystemAction::GetDisplayIcon() const {
  switch (mSystemAction) {
    case kOpenCloseCDROM:
      return XIcon(MakeOSType("macs"), MakeOSType("ejec"));
    case kMuteVolume:
      return XIcon(XIcon(MakeOSType("zQVE"), MakeOSType("SnOn")), XIcon(MakeOSType("zQVE"), MakeOSType("QAPP")));
    case kIncreaseVolume:
    case kDecreaseVolume:
    case kSystemBeep:
      return XIcon(MakeOSType("zQVE"), MakeOSType("SnOn"));
    default:
      return GetIcon();
  }
}

float ASystemAction::DoAction() {
  if (!IsCommand(mSystemAction)) return 0.0f;
  const SystemCommandInfo& command = kCommands[mSystemAction];
  bool done = true;
  switch (mSystemAction) {
    case kSleep:
      done = Request(qvservices::SystemCommand::Suspend, command.name);
      break;
    case kRestart:
      done = Request(qvservices::SystemCommand::Reboot, command.name);
      break;
    case kShutdown:
      done = Request(qvservices::SystemCommand::PowerOff, command.name);
      break;
    case kLogOut:
      done = Request(qvservices::SystemCommand::LogOut, command.name);
      break;
    case kActivateScreenSaver:
      done = Request(qvservices::SystemCommand::StartScreenSaver, command.name);
      break;
    case kOpenCloseCDROM:
      done = Request(qvservices::SystemCommand::EjectOpticalMedia, command.name);
      break;
    case kMuteVolume:
    case kIncreaseVolume:
    case kDecreaseVolume:
    case kIncreaseBrightness:
    case kDecreaseBrightness:
      // The media keys, as the keyboard's own would reach the desktop's volume and brightness.
      SystemDefinedKeys::PostSystemKey(mSystemAction - kMuteVolume + 1);
      break;
    case kSystemBeep:
      RingBell();
      break;
  }
  return done ? command.seconds : 0.0f;
}
