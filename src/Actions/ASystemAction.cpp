#include "Actions/ASystemAction.h"

#include <QApplication>

#include "Carbon/OSTypes.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CFMethods/XAssert.h"
#include "CoreFoundation/CFQt.h"
#include "SystemServices/SystemCommands.h"
#include "Sound/OutputVolume.h"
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

// One step of the volume and brightness keys.
constexpr double kStep = 1.0 / 16.0;

bool Reported(const qvservices::SystemCommandRequest& inRequest, CFStringRef inName) {
  if (inRequest.sent) return true;
  XLog("always", CFSTR("System action %@ not performed: %s"), inName, inRequest.problem.c_str());
  return false;
}

// Sent to its service; false, with the reason in the log, when that does not answer.
bool Request(qvservices::SystemCommand inCommand, CFStringRef inName) {
  return Reported(qvservices::RequestSystemCommand(inCommand), inName);
}

bool Sound(bool inDone, const std::string& inError, CFStringRef inName) {
  if (!inDone) XLog("always", CFSTR("System action %@ not performed: %s"), inName, inError.c_str());
  return inDone;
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
    case kMuteVolume: {
      std::string error;
      done = Sound(qvsound::ToggleOutputMute(error), error, command.name);
      break;
    }
    case kIncreaseVolume:
    case kDecreaseVolume: {
      std::string error;
      done = Sound(qvsound::StepOutputVolume(mSystemAction == kIncreaseVolume ? kStep : -kStep, error), error, command.name);
      break;
    }
    case kIncreaseBrightness:
    case kDecreaseBrightness:
      done = Reported(qvservices::RequestBrightnessStep(mSystemAction == kIncreaseBrightness ? kStep : -kStep), command.name);
      break;
    case kSystemBeep:
      RingBell();
      break;
  }
  return done ? command.seconds : 0.0f;
}
